/*
 * Gives QML and C++ one door to overlays, text helpers and links. An overlay is a map with a
 * "kind": request() numbers it, keeps its callback and emits it for the view to draw, and
 * overlayFinished() with the same number runs the callback. Sheets and overlays that report more
 * than their closing have handlers in m_subscripts and m_actions under that number, dropped when
 * the overlay finishes. Closing from here only emits a signal; the callbacks wait for
 * overlayFinished().
 */
#include "common/ui_utils.h"

#include "net/encdecrypt.h"
#include "text/formatters.h"
#include "common/go_split_routers.h"
#include "media/image_request_async.h"
#include "api/request_api.h"
#include "text/rich_text.h"
#include "routes/split_routes.h"
#include "common/style_theme.h"
#include "app/utils.h"
#include "upload/upload_limits.h"
#include "store/base_store.h"
#include "vexa_settings.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>

UiUtils::UiUtils(QObject *parent)
    : QObject(parent)
{
    // An empty function installs the system opener, so m_urlOpener is set from the start.
    setUrlOpener({});
}

// An empty opener brings the system's one back, which is why openURL() can call m_urlOpener
// without a check.
void UiUtils::setUrlOpener(std::function<bool(const QUrl &)> opener)
{
    m_urlOpener = opener ? std::move(opener) : [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

UiUtils *UiUtils::instance()
{
    static UiUtils *utils = new UiUtils();
    return utils;
}

UiUtils *UiUtils::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

QString UiUtils::txt(const QString &key) const
{
    return Utils::txt(key);
}

bool UiUtils::isPC() const
{
    return Utils::isPC();
}

QString UiUtils::shortWebAddress() const
{
    // The length is passed along, so the text need not end in a zero byte.
    return QString::fromUtf8(VexaSettings::shortWebAddress.data(), qsizetype(VexaSettings::shortWebAddress.size()));
}

QString UiUtils::format(const QDateTime &moment) const { return Utils::format(moment); }
QString UiUtils::formatNum(double x) const { return Utils::formatNum(x); }
// QML numbers arrive as doubles; the cast drops the fraction, so 3.9 counts as 3.
QString UiUtils::renderFixedNumber(double n) const { return Utils::renderFixedNumber(qint64(n)); }
QString UiUtils::renderByteNumber(double n) const { return Utils::renderByteNumber(qint64(n)); }
QString UiUtils::subStringFour(const QString &text) const { return Utils::subStringFour(text); }
QString UiUtils::getPICURL(const QVariantMap &record) const { return Utils::getPICURL(record); }
QString UiUtils::convertEmojiAndHtml(const QString &text) const { return Utils::convertEmojiAndHtml(text); }

QString UiUtils::videoNameFilter() const
{
    return Utils::videoNameFilter();
}

QString UiUtils::encry(const QString &text) const { return EncDecrypt::encry(text); }
QString UiUtils::decry(const QString &hex) const { return EncDecrypt::decry(hex); }

// Anything not callable, such as an omitted argument, becomes an empty function, which callers
// test before they call it.
std::function<void()> UiUtils::fromJs(const QJSValue &fn)
{
    if (!fn.isCallable())
        return {};
    return [fn]() mutable { fn.call(); };
}

// Every overlay opened in this class passes through here. The map is taken by value, so adding the
// id leaves the caller's copy as it was.
int UiUtils::request(QVariantMap spec, std::function<void(bool)> onFinished)
{
    const int id = m_nextId++;
    spec.insert(QStringLiteral("id"), id);
    // Stored before the signal: a receiver connected directly may finish the overlay during the
    // emit, and its callback has to be found by then.
    if (onFinished)
        m_pending.insert(id, std::move(onFinished));
    emit overlayRequested(spec);
    return id;
}

void UiUtils::showText(const QString &message, const QJSValue &call, double seconds)
{
    showText(message, fromJs(call), seconds);
}

// An empty message is replaced by the "wzxx" text. call runs when the text finishes, whatever the
// confirmed flag says.
void UiUtils::showText(const QString &message, std::function<void()> call, double seconds)
{
    request({{QStringLiteral("kind"), QStringLiteral("text")},
             {QStringLiteral("message"), message.isEmpty() ? txt(QStringLiteral("wzxx")) : message},
             {QStringLiteral("seconds"), seconds}},
            [call](bool) {
                if (call)
                    call();
            });
}

// Hands back no id, so callers such as PictureUpload close it with closeAllOverlays().
void UiUtils::startGif(const QString &tip)
{
    request({{QStringLiteral("kind"), QStringLiteral("gif")}, {QStringLiteral("tip"), tip}});
}

int UiUtils::showDialog(const QVariant &content, const QString &cancelTxt, const QJSValue &confirm,
                        const QString &confirmTxt)
{
    return showDialog(content, cancelTxt, fromJs(confirm), confirmTxt);
}

// Cancelling runs nothing here; a caller that has to hear of it uses the overload with onClosed.
int UiUtils::showDialog(const QVariant &content, const QString &cancelTxt, std::function<void()> confirm,
                        const QString &confirmTxt)
{
    // The spelled-out type picks the onClosed overload below.
    return showDialog(content, cancelTxt, std::function<void(bool)>([confirm](bool confirmed) {
                          if (confirmed && confirm)
                              confirm();
                      }),
                      confirmTxt);
}

// The other two overloads end up here. onClosed hears true for confirm and false otherwise, and an
// empty confirmTxt becomes "确定".
int UiUtils::showDialog(const QVariant &content, const QString &cancelTxt, std::function<void(bool)> onClosed,
                        const QString &confirmTxt)
{
    return request({{QStringLiteral("kind"), QStringLiteral("dialog")},
                    {QStringLiteral("content"), content},
                    {QStringLiteral("cancelTxt"), cancelTxt},
                    {QStringLiteral("confirmTxt"), confirmTxt.isEmpty() ? QStringLiteral("确定") : confirmTxt}},
                   std::move(onClosed));
}

// Turns spans into plain maps that QML can read. The colour is written as #rrggbb, without its
// alpha: gray153Color() becomes #999999.
QVariantList UiUtils::paragraph(const QList<TextSpan> &spans)
{
    QVariantList out;
    for (const TextSpan &span : spans)
        out.append(QVariantMap{{QStringLiteral("text"), span.text},
                               {QStringLiteral("size"), span.size},
                               {QStringLiteral("color"), span.color.name(QColor::HexRgb)}});
    return out;
}

int UiUtils::showSLoading(const QString &text)
{
    return request({{QStringLiteral("kind"), QStringLiteral("sloading")}, {QStringLiteral("text"), text}});
}

int UiUtils::showSheet(const QString &page, const QVariantMap &properties)
{
    return openSheet(page, properties, {});
}

int UiUtils::openSheet(const QString &page, const QVariantMap &properties, std::function<void(bool)> onFinished)
{
    return request({{QStringLiteral("kind"), QStringLiteral("sheet")},
                    {QStringLiteral("page"), page},
                    {QStringLiteral("properties"), properties}},
                   std::move(onFinished));
}

// Opens the sheet only when the store has a user, and returns 0 otherwise. The sheet gets its own
// id as "sheetId", the number under which subscriptConfirmed() finds confirm. That call has to
// come before the sheet finishes, since finishing removes the entry.
int UiUtils::showAlertSubscript(QObject *context, const QVariantMap &record, SubscriptConfirm confirm)
{
    if (!BaseStore::instance().hasUser())
        return 0;
    // Holds only while nothing between here and openSheet() makes another request.
    const int id = m_nextId; // the id request() hands out next
    // A QPointer is null both when no context was given and when the context has died. tied tells
    // them apart: without a context confirm always runs, with one only while it lives.
    const bool tied = context != nullptr;
    m_subscripts.insert(id, [tied, guard = QPointer<QObject>(context), confirm = std::move(confirm)](
                                qint64 aff, const QString &type, qint64 balanceLeft) {
        if (confirm && (!tied || guard))
            confirm(aff, type, balanceLeft);
    });
    return openSheet(QStringLiteral("AlertSubscript"),
                     {{QStringLiteral("user"), record.value(QStringLiteral("user")).toMap()}, {QStringLiteral("sheetId"), id}},
                     [this, id](bool) { m_subscripts.remove(id); });
}

int UiUtils::showAlertSubscript(QObject *context, const QVariantMap &record, const QJSValue &confirm)
{
    SubscriptConfirm call;
    // JavaScript numbers are doubles, so the two integers stay exact up to 2^53. When confirm is
    // not callable, call stays empty and a confirmation does nothing.
    if (confirm.isCallable())
        call = [confirm](qint64 aff, const QString &type, qint64 balanceLeft) mutable {
            confirm.call({QJSValue(double(aff)), QJSValue(type), QJSValue(double(balanceLeft))});
        };
    return showAlertSubscript(context, record, std::move(call));
}

void UiUtils::subscriptConfirmed(int sheetId, qint64 aff, const QString &type, qint64 balanceLeft)
{
    // Taken, not read: a sheet confirms once.
    const SubscriptConfirm confirm = m_subscripts.take(sheetId);
    if (confirm)
        confirm(aff, type, balanceLeft);
}

void UiUtils::closeOverlay(int id)
{
    emit overlayCloseRequested(id);
}

void UiUtils::closeAllOverlays()
{
    emit allOverlaysCloseRequested();
}

// onAction may run many times while the overlay is open, unlike the callbacks in m_pending, which
// run once.
int UiUtils::showOverlay(QVariantMap spec, std::function<void(const QString &)> onAction)
{
    const int id = m_nextId; // the id request() hands out next
    // Stored before request(), so that an overlay finishing at once still has its entry removed
    // rather than left behind.
    m_actions.insert(id, std::move(onAction));
    request(std::move(spec), [this, id](bool) { m_actions.remove(id); });
    return id;
}

void UiUtils::overlayAction(int id, const QString &action)
{
    // A copy, so the handler may finish its own overlay: removing the entry then does not destroy
    // the function that is running. An unknown id gives an empty one.
    const auto handler = m_actions.value(id);
    if (handler)
        handler(action);
}

void UiUtils::overlayFinished(int id, bool confirmed)
{
    // Taken out before the call, so a second report for the same id does nothing and the callback
    // is free to open new overlays.
    const auto callback = m_pending.take(id);
    if (callback)
        callback(confirmed);
}

bool UiUtils::openURL(const QString &address)
{
    // Addresses come from the backend and from other users' texts: only web addresses are handed
    // to the system, never files, mail, scripts or other programs' schemes.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool acceptable = url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
                            && !url.host().isEmpty();
    // An address that fails the checks never reaches the opener. Both a refused address and a
    // failed opening show the "wzcw" text and return false.
    const bool opened = acceptable && m_urlOpener(url);
    if (!opened)
        showText(txt(QStringLiteral("wzcw")));
    return opened;
}

void UiUtils::openRoute(const QVariantMap &record)
{
    const SplitRoutes::Redirect redirect = SplitRoutes::redirectOf(record);
    if (redirect.kind == SplitRoutes::Redirect::None)
        return;
    // Counted before the jump and only for records that lead somewhere. The reply is ignored, so
    // the jump does not wait for it.
    reqAdClickCount(record.value(QStringLiteral("report_id")), record.value(QStringLiteral("report_type")), this,
                    [](const ApiReply &) {});
    if (redirect.kind == SplitRoutes::Redirect::External)
        openURL(redirect.target);
    else
        GoSplitRouters::instance()->prepJumpRoute(redirect.target);
}

void UiUtils::showLoginPrompt()
{
    // Only confirming goes to the login page; cancelling just closes the dialog.
    showDialog(paragraph({{txt(QStringLiteral("zcyhcz")), 14, StyleTheme::gray153Color()}}), txt(QStringLiteral("quxao")),
               std::function<void()>([] { GoSplitRouters::instance()->prepJumpRoute(QStringLiteral("/mineloginpage")); }),
               txt(QStringLiteral("quren")));
}
