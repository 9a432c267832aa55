/*
 * Installs the presenter that TokenExpiry calls when a login has ended. Each call builds a new
 * dialog over the window, and a relay owned by that dialog passes its confirmation to the
 * callback.
 */
#include "token_dialog.h"

#include "token_expiry.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
// Bridges the dialog's QML signal to the confirmation callback.
class ConfirmRelay : public QObject
{
    Q_OBJECT
public:
    ConfirmRelay(std::function<void()> onConfirm, QObject *dialog)
        : QObject(dialog)
        , m_onConfirm(std::move(onConfirm))
    {
    }
public slots:
    void confirmed()
    {
        // Deletion waits for the event loop, so the relay, a child of the dialog, is still alive
        // for the callback below.
        parent()->deleteLater();
        m_onConfirm();
    }

private:
    std::function<void()> m_onConfirm;
};
} // namespace

void TokenDialog::install(QQmlEngine *engine, QQuickWindow *window)
{
    QPointer<QQuickWindow> target(window);
    TokenExpiry::setPresenter([engine, target](std::function<void()> onConfirm) {
        if (!target)
            return;
        QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Vexa/base/TokenInvalidDialog.qml")));
        QObject *dialog = component.createWithInitialProperties(
            {{QStringLiteral("parent"), QVariant::fromValue(target->contentItem())}});
        // Null when the QML could not be loaded or created.
        if (!dialog)
            return;
        auto *relay = new ConfirmRelay(std::move(onConfirm), dialog);
        // The signal is declared in QML, so it can only be connected by name.
        QObject::connect(dialog, SIGNAL(confirmed()), relay, SLOT(confirmed()));
        QMetaObject::invokeMethod(dialog, "open");
    });
}

#include "token_dialog.moc"
