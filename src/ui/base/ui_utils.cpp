#include "ui_utils.h"

#include "utils.h"

#include <QDesktopServices>
#include <QUrl>

QString UiUtils::txt(const QString &key) const
{
    return Utils::txt(key);
}

bool UiUtils::isPC() const
{
    return Utils::isPC();
}

void UiUtils::openURL(const QString &address) const
{
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    // Addresses come from the backend and from other users' texts: only web and mail links
    // are handed to the system.
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("ftp"), QStringLiteral("mailto")};
    if (url.isValid() && allowed.contains(url.scheme().toLower()))
        QDesktopServices::openUrl(url);
}
