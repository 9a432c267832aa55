#include "app/startup.h"

#include "app/app_global.h"
#include "app/app_info.h"
#include "api/request_api.h"
#include "store/private_files.h"
#include "app/token_expiry.h"
#include "app/utils.h"
#include "app/worker_pool.h"
#include "store/util_eventbus.h"

#include <QCoreApplication>
#include <QStandardPaths>

QString Startup::defaultDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QStringList Startup::linesOverride(const QStringList &cliLines)
{
    if (!cliLines.isEmpty())
        return cliLines;
    const QString env = qEnvironmentVariable("VEXA_LINES");
    QStringList lines;
    for (const QString &line : env.split(QLatin1Char(','), Qt::SkipEmptyParts))
        lines.append(line.trimmed());
    return lines;
}

QString Startup::run(const Options &options, const TokenVault::Options &tokenVault)
{
    AppGlobal::reset();
    TokenExpiry::reset();
    if (!options.lines.isEmpty())
        AppGlobal::apiLines = options.lines;

    // 1. The store's folder, private to the user.
    AppGlobal::dataDir = options.dataDir.isEmpty() ? defaultDataDir() : options.dataDir;
    if (!PrivateFiles::ensureDir(AppGlobal::dataDir))
        return QStringLiteral("cannot create the data folder %1").arg(AppGlobal::dataDir);

    // 2. The main box, then the picture cache box. A damaged box does not stop the program: it
    // is kept beside, and the program goes on with a new one (the user as a new guest, told so
    // by the launch screen). The cache is only checked as far as is cheap at its size.
    AppGlobal::appBox = KvBox::openOrRenew(AppGlobal::dataDir, QStringLiteral("vexabox"), KvBox::Check::Whole,
                                           &AppGlobal::damagedBoxKeptAs);
    if (!AppGlobal::appBox)
        return QStringLiteral("cannot open the box vexabox");
    AppGlobal::imageCacheBox = KvBox::openOrRenew(AppGlobal::dataDir, QStringLiteral("vexabox_ImageCache"),
                                                  KvBox::Check::Header);
    if (!AppGlobal::imageCacheBox)
        return QStringLiteral("cannot open the box vexabox_ImageCache");

    // 3. The worker pool, every worker running.
    WorkerPool::start();

    // 4. The stored token, from the keyring when one answers, else from the main box.
    AppGlobal::tokenVault = std::make_unique<TokenVault>(AppGlobal::appBox.get(), TokenVault::entryFor(AppGlobal::dataDir));
    QObject::connect(AppGlobal::tokenVault.get(), &TokenVault::lateToken, AppGlobal::tokenVault.get(), [] {
        // A keyring slower than the start's wait: the start went on as a guest, and the user
        // becomes who they were as soon as the keyring has answered.
        AppGlobal::token = AppGlobal::storedToken();
        reqUserInfo(nullptr, [](const ApiReply &) {
            UtilEventbus::instance().fire(EventbusClass(QStringLiteral("login")));
            UtilEventbus::instance().fire(EventbusClass(QStringLiteral("rightBanner")));
        });
    });
    AppGlobal::tokenVault->open(tokenVault);
    AppGlobal::token = AppGlobal::storedToken();

    // 5.-7. The application-info map: the fallback shape, replaced by the device shape where
    // the platform reports a device identifier.
    AppGlobal::appinfo = AppInfo::fallbackShape(*AppGlobal::appBox);
    if (const auto device = AppInfo::platformDevice()) {
        AppGlobal::appinfo = AppInfo::deviceShape(device->id, QCoreApplication::organizationDomain(),
                                                  QCoreApplication::applicationVersion(),
                                                  device->oauthType);
    }

    // 8. The text table; without it no screen can be drawn.
    if (!Utils::loadJSON())
        return QStringLiteral("cannot read the text table");
    return {};
}
