#pragma once

#include "api/request_api.h"
#include "api_session.h"
#include "app/app_global.h"
#include "app/utils.h"
#include "awaiter.h"
#include "common/go_split_routers.h"
#include "common/ui_utils.h"
#include "quick_find.h"
#include "json_text.h"
#include "records/user_model.h"
#include "store/base_store.h"
#include "store/util_eventbus.h"

#include <QJsonDocument>

#include <QObject>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

// What the account pages do to the rest of the program, recorded for a test: the notices they
// show, the routes they open, the pops they ask for and the events they fire.
class PageEffects : public QObject
{
public:
    PageEffects()
        : m_overlays(UiUtils::instance(), &UiUtils::overlayRequested)
        , m_pops(GoSplitRouters::instance(), &GoSplitRouters::popRequested)
    {
        connect(GoSplitRouters::instance(), &GoSplitRouters::pushRequested, this,
                [this](const QUrl &, const QVariantMap &, const QString &route) { routes << route; });
        UtilEventbus::instance().listenAny(this, [this](const QVariantMap &event) {
            events << event.value(QStringLiteral("name")).toString();
        });
    }

    QStringList notices() const
    {
        QStringList out;
        for (const QList<QVariant> &args : m_overlays)
            if (args.first().toMap().value(QStringLiteral("kind")) == QLatin1String("text"))
                out << args.first().toMap().value(QStringLiteral("message")).toString();
        return out;
    }
    // The overlay requests of one kind ("dialog", "gif", "sloading", "update" ...).
    QList<QVariantMap> overlays(const QString &kind) const
    {
        QList<QVariantMap> out;
        for (const QList<QVariant> &args : m_overlays)
            if (args.first().toMap().value(QStringLiteral("kind")) == kind)
                out << args.first().toMap();
        return out;
    }
    int pops() const { return int(m_pops.size()); }
    void clear()
    {
        m_overlays.clear();
        m_pops.clear();
        routes.clear();
        events.clear();
    }

    QStringList routes;
    QStringList events;

private:
    QSignalSpy m_overlays;
    QSignalSpy m_pops;
};

// The texts of a dialog body made of spans (UiUtils::paragraph), joined.
inline QString spansText(const QVariant &content)
{
    QString out;
    for (const QVariant &span : content.toList())
        out += span.toMap().value(QStringLiteral("text")).toString();
    return out;
}

// Answers the newest dialog showing in the window's overlay layer as its confirm (or cancel)
// button would.
inline bool answerDialog(QQuickWindow *window, bool confirm)
{
    if (!QTest::qWaitFor([window] { return !overlaysNamed(window, QStringLiteral("showDialog")).isEmpty(); }, 10000))
        return false;
    QQuickItem *dialog = overlaysNamed(window, QStringLiteral("showDialog")).last();
    return QMetaObject::invokeMethod(dialog, "dismiss", Q_ARG(QVariant, confirm));
}

inline void clickItem(QQuickWindow *window, QQuickItem *item)
{
    QTest::mouseClick(window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

inline QString txt(const char *key)
{
    return Utils::txt(QString::fromLatin1(key));
}

// A user record, as the store would hold it after a user answer.
inline void setStoredUser(const char *singleQuotedJson)
{
    BaseStore::instance().setUser(*UserModel::fromJson(QJsonDocument::fromJson(jsonText(singleQuotedJson)).object()));
}

// A new account logged in as the login page leaves it: its token kept in memory and in the
// box, its user in the store.
inline ApiSession signInNew(VexaServer &server)
{
    static int accounts = 0;
    const ApiSession session = ApiSession::registered(server, QStringLiteral("account%1").arg(++accounts));
    AppGlobal::keepToken(session.token());
    Awaiter<ApiReply> user;
    reqUserInfo(nullptr, user.callback());
    if (!user.wait(20000) || !BaseStore::instance().user() || BaseStore::instance().user()->isGuest())
        qWarning("the new account's user never came");
    return session;
}
