#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// One opened payment sheet: the product's pay ways with their icons, the one chosen (the first
// when the sheet opens) and the amount line. Submitting pays through NVideoURLMinxin; a product
// without pay ways has nothing to submit.
class PayAlertState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap product READ product WRITE setProduct NOTIFY productChanged)
    // [{"channel", "name", "icon"}], in the product's order.
    Q_PROPERTY(QVariantList payWays READ payWays NOTIFY productChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    // The full price followed by the currency word ("30.00元").
    Q_PROPERTY(QString amountText READ amountText NOTIFY productChanged)
    // A pay way to submit and no payment in flight.
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY canSubmitChanged)
public:
    explicit PayAlertState(QObject *parent = nullptr);

    QVariantMap product() const { return m_product; }
    void setProduct(const QVariantMap &product);
    QVariantList payWays() const { return m_payWays; }
    int selectedIndex() const { return m_selectedIndex; }
    QString amountText() const;
    bool canSubmit() const;

public slots:
    void select(int index);
    // Whether a payment went out.
    bool submit();

signals:
    void productChanged();
    void selectedIndexChanged();
    void canSubmitChanged();

private:
    QVariantMap m_product;
    QVariantList m_payWays;
    int m_selectedIndex = -1;
};
