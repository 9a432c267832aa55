#pragma once

#include "store/kv_box.h"
#include "net/param_map.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

#include "routes/app_router.h"

// Keys of the main box; every reader treats an absent key as its type's default.
namespace BoxKeys {
inline const QString token = QStringLiteral("vexa_token");
inline const QString oauthId = QStringLiteral("oauth_id");
inline const QString linesUrl = QStringLiteral("lines_url");
inline const QString githubUrl = QStringLiteral("github_url");
inline const QString officeWeb = QStringLiteral("office_web");
inline const QString adsMap = QStringLiteral("adsmap");
inline const QString searchRecord = QStringLiteral("search_record");
inline const QString readRule = QStringLiteral("readrule");
inline const QString isSubscribe = QStringLiteral("is_subscribe");
} // namespace BoxKeys

// Process-wide values that many parts of the program share. Used on the interface thread only.
class AppGlobal
{
public:
    static inline std::unique_ptr<KvBox> appBox;
    static inline std::unique_ptr<KvBox> imageCacheBox;
    static inline QString dataDir;
    // Where the start kept a damaged main box before making a new one; the launch screen tells
    // the user, once.
    static inline QString damagedBoxKeptAs;

    static inline QString token;
    static inline ParamMap appinfo;

    static inline QStringList apiLines;   // built-in lines, or the developer's override
    static inline QString backupLineUrl;  // built-in address of the backup line file
    static inline QString currentLine;

    static inline QString imgBase;
    static inline QString imgUploadUrl;
    static inline QString uploadImgKey;
    static inline QString mp4UploadUrl;
    static inline QString uploadMp4Key;

    // Root view context, recorded by the launch screen; the token dialog needs it.
    static inline QPointer<QObject> appContext;
    static inline QPointer<AppRouter> router;

    // Restores the built-in deployment values and forgets every runtime value.
    static void reset();
};
