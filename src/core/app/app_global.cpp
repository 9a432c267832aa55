#include "app/app_global.h"

#include "vexa_settings.h"

QString AppGlobal::storedToken()
{
    return tokenVault ? tokenVault->stored() : QString();
}

namespace {
// The server gave the upload keys to the login before: a change of login takes them away, and
// the next upload fetches the ones of the login in use.
void dropUploadKeys()
{
    AppGlobal::uploadImgKey.clear();
    AppGlobal::uploadMp4Key.clear();
    AppGlobal::uploadLogin.reset();
}
} // namespace

void AppGlobal::keepToken(const QString &value)
{
    token = value;
    dropUploadKeys();
    if (tokenVault)
        tokenVault->keep(value);
}

void AppGlobal::forgetToken()
{
    token.clear();
    dropUploadKeys();
    if (tokenVault)
        tokenVault->forget();
}

void AppGlobal::reset()
{
    // The vault writes into the main box: it goes first.
    tokenVault.reset();
    appBox.reset();
    imageCacheBox.reset();
    dataDir.clear();
    damagedBoxKeptAs.clear();
    token.clear();
    appinfo = ParamMap();
    apiLines.clear();
    for (const char *line : VexaSettings::apiLines)
        apiLines.append(QString::fromUtf8(line));
    backupLineUrl = QString::fromUtf8(VexaSettings::backupLineUrl.data(),
                                      qsizetype(VexaSettings::backupLineUrl.size()));
    currentLine.clear();
    imgBase.clear();
    imgUploadUrl.clear();
    mp4UploadUrl.clear();
    dropUploadKeys();
    appContext = nullptr;
    router = nullptr;
}
