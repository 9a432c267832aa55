/*
 * Builds the application-info map in one of two shapes and tells whether the platform can supply a
 * device identifier. The start-up sequence makes the fallback shape first, then replaces it with
 * the device shape when platformDevice() returns a value. The fallback shape reads and may write
 * the box it is given, while the device shape depends on its arguments alone.
 */
#include "app/app_info.h"

#include "app/app_global.h"
#include "net/encdecrypt.h"
#include "app/utils.h"
#include "vexa_settings.h"

#include <QDateTime>
#include <QSysInfo>

ParamMap AppInfo::fallbackShape(KvBox &appBox)
{
    QString oauthId = appBox.text(BoxKeys::oauthId);
    if (oauthId.isEmpty()) {
        // Reached when the box has no identifier yet. Sixteen random characters, an underscore and
        // the clock in milliseconds form the seed.
        const QString seed = Utils::randomId() + QLatin1Char('_')
                             + QString::number(QDateTime::currentMSecsSinceEpoch());
        oauthId = EncDecrypt::toMd5(seed.toUtf8());
        // Without this write the next start would make another identifier.
        appBox.put(BoxKeys::oauthId, oauthId);
    }
    return ParamMap{{QStringLiteral("oauth_id"), oauthId},
                    {QStringLiteral("bundleId"), QStringLiteral("com.pwa.vexa")},
                    {QStringLiteral("version"), QString::fromLatin1(VexaSettings::appVersion.data(),
                                                                    qsizetype(VexaSettings::appVersion.size()))},
                    {QStringLiteral("oauth_type"), QStringLiteral("web")},
                    {QStringLiteral("language"), QStringLiteral("zh")},
                    {QStringLiteral("via"), QStringLiteral("pwa")}};
}

ParamMap AppInfo::deviceShape(const QString &deviceId, const QString &bundleId,
                              const QString &version, const QString &oauthType)
{
    // Only the MD5 digest of the device identifier enters the map, not its raw text.
    return ParamMap{{QStringLiteral("oauth_id"), EncDecrypt::toMd5(deviceId.toUtf8())},
                    {QStringLiteral("bundleId"), bundleId},
                    {QStringLiteral("version"), version},
                    {QStringLiteral("oauth_type"), oauthType}};
}

std::optional<AppInfo::Device> AppInfo::platformDevice()
{
#if defined(Q_OS_MACOS)
    return Device{QString::fromLatin1(QSysInfo::machineUniqueId()), QStringLiteral("macos")};
#elif defined(Q_OS_WIN)
    return Device{QString::fromLatin1(QSysInfo::machineUniqueId()), QStringLiteral("windows")};
#else
    return std::nullopt;
#endif
}
