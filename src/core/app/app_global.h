#pragma once

#include "store/kv_box.h"
#include "store/token_vault.h"
#include "net/param_map.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "routes/app_router.h"

// Keys of the main box; every reader treats an absent key as its type's default. The login
// token's key belongs to TokenVault alone: the token may live in the keyring instead.
namespace BoxKeys {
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

    // The token that requests carry; kept at rest by the vault.
    static inline QString token;
    static inline std::unique_ptr<TokenVault> tokenVault;
    static inline ParamMap appinfo;

    static inline QStringList apiLines;   // built-in lines, or the developer's override
    static inline QString backupLineUrl;  // built-in address of the backup line file
    static inline QString currentLine;

    static inline QString imgBase;
    // The upload settings: the server hands their keys to a login only, so they belong to the
    // login whose configuration gave them (uploadLogin, its token; unset before any did, and
    // again once that login ended).
    static inline QString imgUploadUrl;
    static inline QString uploadImgKey;
    static inline QString mp4UploadUrl;
    static inline QString uploadMp4Key;
    static inline std::optional<QString> uploadLogin;

    // Root view context, recorded by the launch screen; the token dialog needs it.
    static inline QPointer<QObject> appContext;
    static inline QPointer<AppRouter> router;

    // The token at rest, "" without one (or before the start opened the vault).
    static QString storedToken();
    // Login and registration: requests carry token from now on, and it survives a restart.
    // Both these take away the upload keys, which belonged to the login before.
    static void keepToken(const QString &token);
    // Log-out and an ended login: no token in memory nor at rest.
    static void forgetToken();

    // Restores the built-in deployment values and forgets every runtime value.
    static void reset();
};
