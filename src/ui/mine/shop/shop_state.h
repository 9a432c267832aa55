#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The VIP and gold purchase pages (kind 1 and 2): the server's products, the one selected, the
// payment notes, and what the pages show of the stored user (the VIP header, the coin balance,
// the guest banner), which follows every change of the store. The first fetch shows the loading
// view; no answer, or an answer without its product data, the network-error view; a refusal is
// toasted and the page asks to close. Every fetch selects the first product again.
class ShopState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY statusChanged)
    Q_PROPERTY(bool networkError READ networkError NOTIFY statusChanged)
    Q_PROPERTY(QVariantList products READ products NOTIFY productsChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY productsChanged)
    // -1 while there is no product.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(QVariantMap selected READ selected NOTIFY selectionChanged)
    // The selected VIP product's privileges.
    Q_PROPERTY(QVariantList rights READ rights NOTIFY selectionChanged)
    // The selected product's price as the pay button shows it.
    Q_PROPERTY(QString selectedPrice READ selectedPrice NOTIFY selectionChanged)
    Q_PROPERTY(QVariantMap user READ user NOTIFY userChanged)
    Q_PROPERTY(qint64 money READ money NOTIFY userChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY userChanged)
    // The configuration's "login_tips", shown only to a guest; empty for everybody else.
    Q_PROPERTY(QString guestTips READ guestTips NOTIFY userChanged)
public:
    explicit ShopState(QObject *parent = nullptr);

    int kind() const { return m_kind; }
    void setKind(int kind);
    bool loading() const { return m_loading; }
    bool networkError() const { return m_networkError; }
    QVariantList products() const { return m_products; }
    QString notes() const { return m_notes; }
    int selectedIndex() const { return m_selectedIndex; }
    QVariantMap selected() const;
    QVariantList rights() const;
    QString selectedPrice() const;
    QVariantMap user() const { return m_user; }
    qint64 money() const;
    QString statusLine() const;
    QString guestTips() const;

    // A yuan amount as cards and buttons show it: the fraction goes only when it is all zeros
    // ("30.00" is 30, "29.90" stays 29.90); nothing for a missing amount.
    static QString priceText(const QVariant &yuan);
    Q_INVOKABLE QString price(const QVariant &yuan) const { return priceText(yuan); }
    // The VIP header's line for a user record: the membership and its end date for a member,
    // the invitation to join otherwise.
    static QString vipStatusLine(const QVariantMap &user);

public slots:
    // The first fetch, with the loading view.
    void start();
    // The network-error view's tap: loading again.
    void retry();
    // Pull-to-refresh; refreshed() tells that its answer was applied.
    void refresh();
    void select(int index);
    // Opens the payment sheet for the selected product with this kind's notes.
    void pay();

signals:
    void kindChanged();
    void statusChanged();
    void productsChanged();
    void selectionChanged();
    void userChanged();
    void refreshed();
    void finishRequested();

private:
    void fetch(bool refreshing);
    void setStatus(bool loading, bool networkError);
    void followStore();

    int m_kind = 1;
    bool m_loading = true;
    bool m_networkError = false;
    QVariantList m_products;
    QString m_notes;
    int m_selectedIndex = -1;
    QVariantMap m_user;
    QString m_loginTips;
    quint64 m_generation = 0;
};
