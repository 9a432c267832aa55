#pragma once

#include <QColor>
#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

#include <functional>

// The shared helpers as pages see them (QML and C++ page states alike): texts, formatters,
// the overlay layer (notices, the loading overlay, dialogs), outside addresses and redirect
// records. The overlay views themselves live in OverlayLayer.qml, which listens here.
class UiUtils : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Utils)
    QML_SINGLETON
    Q_PROPERTY(bool isPC READ isPC CONSTANT)
    Q_PROPERTY(QString shortWebAddress READ shortWebAddress CONSTANT)
public:
    static UiUtils *instance();
    static UiUtils *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE QString txt(const QString &key) const;
    bool isPC() const;
    QString shortWebAddress() const;

    Q_INVOKABLE QString format(const QDateTime &moment) const;
    Q_INVOKABLE QString formatNum(double x) const;
    Q_INVOKABLE QString renderFixedNumber(double n) const;
    Q_INVOKABLE QString renderByteNumber(double n) const;
    Q_INVOKABLE QString subStringFour(const QString &text) const;
    Q_INVOKABLE QString getPICURL(const QVariantMap &record) const;
    // A stored text with its character references and doubly escaped code points decoded. The
    // rich-text view of such a text, with its links, is the ContentSpan element.
    Q_INVOKABLE QString convertEmojiAndHtml(const QString &text) const;
    // The media cipher's text form, for picture lists passed to the viewer.
    Q_INVOKABLE QString encry(const QString &text) const;
    // The video pickers' filter: exactly the files the upload's check takes.
    Q_INVOKABLE QString videoNameFilter() const;
    Q_INVOKABLE QString decry(const QString &hex) const;
    // Keyboard focus belongs to phones' soft keyboards; on the desktop nothing to do.
    Q_INVOKABLE bool unFocusNode() const { return true; }

    // A notice for some seconds; an empty message shows "wzxx". call runs when it closes.
    Q_INVOKABLE void showText(const QString &message, const QJSValue &call = QJSValue(), double seconds = 1);
    void showText(const QString &message, std::function<void()> call, double seconds = 1);
    // The modal loading overlay; it stays until closeAllOverlays().
    Q_INVOKABLE void startGif(const QString &tip = QStringLiteral("发布中"));
    // A modal confirmation dialog. content is a text (drawn small and grey) or a QML Component;
    // no cancel button when cancelTxt is empty. Gives the dialog's id for closeOverlay().
    Q_INVOKABLE int showDialog(const QVariant &content, const QString &cancelTxt = QString(),
                               const QJSValue &confirm = QJSValue(), const QString &confirmTxt = QStringLiteral("确定"));
    int showDialog(const QVariant &content, const QString &cancelTxt, std::function<void()> confirm,
                   const QString &confirmTxt = QStringLiteral("确定"));
    // The same dialog for a caller that must also know when it goes away without a confirmation
    // (cancel, all overlays closed).
    int showDialog(const QVariant &content, const QString &cancelTxt, std::function<void(bool confirmed)> onClosed,
                   const QString &confirmTxt = QStringLiteral("确定"));
    // A dialog body of one centred paragraph whose pieces differ in size (design units) and
    // colour, for showDialog's content.
    struct TextSpan
    {
        QString text;
        qreal size;
        QColor color;
    };
    static QVariantList paragraph(const QList<TextSpan> &spans);
    // The modal loading overlay of payments and logins (45 % backdrop); gives its id.
    Q_INVOKABLE int showSLoading(const QString &text);
    // A modal bottom sheet holding the page of type page, made with properties; gives its id.
    Q_INVOKABLE int showSheet(const QString &page, const QVariantMap &properties);
    // The club subscription sheet for record's "user" (the author: "aff" and the three prices).
    // confirm hears the author's aff, the period type and the balance left after its price, at
    // most once, and not after context is gone. Nothing opens (0) while the store holds no user;
    // otherwise gives the sheet's id.
    using SubscriptConfirm = std::function<void(qint64 aff, const QString &type, qint64 balanceLeft)>;
    int showAlertSubscript(QObject *context, const QVariantMap &record, SubscriptConfirm confirm);
    Q_INVOKABLE int showAlertSubscript(QObject *context, const QVariantMap &record, const QJSValue &confirm);
    // The subscription sheet sheetId was confirmed: its confirm function runs.
    void subscriptConfirmed(int sheetId, qint64 aff, const QString &type, qint64 balanceLeft);
    Q_INVOKABLE void closeOverlay(int id);
    // Closes notices, loading overlays and dialogs; sheets stay, as they are pages.
    Q_INVOKABLE void closeAllOverlays();

    // Called by the overlay layer when a view goes away; confirmed for a dialog's confirm button.
    Q_INVOKABLE void overlayFinished(int id, bool confirmed);
    // An overlay view with controls of its own (the start-up alerts): onAction hears the names
    // of the controls the user taps ("later", "update", "tap", "cancel" ...).
    int showOverlay(QVariantMap spec, std::function<void(const QString &action)> onAction);
    Q_INVOKABLE void overlayAction(int id, const QString &action);

    // Outside addresses: web and mail links go to the system, anything else shows "wzcw".
    Q_INVOKABLE bool openURL(const QString &address);
    // An advert's or banner's redirect record: reports the click, then opens the address or
    // the in-program route.
    Q_INVOKABLE void openRoute(const QVariantMap &record);
    // The login prompt every guest meets before an action that needs an account.
    Q_INVOKABLE void showLoginPrompt();

    // Hands outside addresses to this function instead of the system (tests); an empty function
    // gives them back to the system.
    void setUrlOpener(std::function<bool(const QUrl &)> opener);

signals:
    // {"kind": "text" | "gif" | "dialog" | "sloading", "id", and the view's own values}
    void overlayRequested(const QVariantMap &spec);
    void overlayCloseRequested(int id);
    void allOverlaysCloseRequested();

private:
    explicit UiUtils(QObject *parent = nullptr);
    int request(QVariantMap spec, std::function<void(bool)> onFinished = {});
    int openSheet(const QString &page, const QVariantMap &properties, std::function<void(bool)> onFinished);
    static std::function<void()> fromJs(const QJSValue &fn);

    int m_nextId = 1;
    QHash<int, std::function<void(bool)>> m_pending;
    QHash<int, std::function<void(const QString &)>> m_actions;
    QHash<int, SubscriptConfirm> m_subscripts;
    std::function<bool(const QUrl &)> m_urlOpener;
};
