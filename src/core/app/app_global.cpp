#include "app/app_global.h"

#include "vexa_settings.h"

void AppGlobal::reset()
{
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
    appContext = nullptr;
    router = nullptr;
}
