#include "app/app_global.h"

#include "vexa_settings.h"

QString AppGlobal::storedToken()
{
    return tokenVault ? tokenVault->stored() : QString();
}

void AppGlobal::keepToken(const QString &value)
{
    token = value;
    if (tokenVault)
        tokenVault->keep(value);
}

void AppGlobal::forgetToken()
{
    token.clear();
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
    uploadImgKey.clear();
    mp4UploadUrl.clear();
    uploadMp4Key.clear();
    uploadLogin.reset();
    appContext = nullptr;
    router = nullptr;
}
