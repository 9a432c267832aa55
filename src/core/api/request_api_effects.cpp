#include "api/request_api_effects.h"

#include "api/request_api.h"
#include "app/app_global.h"
#include "store/base_store.h"
#include "records/config_model.h"
#include "records/notice_model.h"
#include "records/user_model.h"

void ApiEffects::storeConfig(const ResponseModel &wrapper)
{
    if (!wrapper.record.canConvert<ConfigModel>())
        return;
    const ConfigModel config = wrapper.record.value<ConfigModel>();
    BaseStore::instance().setConfig(config);
    // Without site settings the previous ones must not linger: they belong to another answer.
    const BconfModel site = config.config.value_or(BconfModel());
    AppGlobal::imgBase = site.imgBase;
    // The upload keys go to a login only. An answer that a log-out (or a login) overtook
    // speaks for the login before it: its keys must not come back to the one in use now.
    if (!wrapper.sameLogin)
        return;
    AppGlobal::uploadImgKey = site.uploadImgKey;
    AppGlobal::imgUploadUrl = site.imgUploadUrl;
    AppGlobal::uploadMp4Key = site.uploadMp4Key;
    AppGlobal::mp4UploadUrl = site.mp4UploadUrl;
    AppGlobal::uploadLogin = AppGlobal::storedToken();
}

void ApiEffects::storeUser(const ResponseModel &wrapper)
{
    if (wrapper.record.canConvert<UserModel>())
        BaseStore::instance().setUser(wrapper.record.value<UserModel>());
}

void ApiEffects::storeNotice(const ResponseModel &wrapper)
{
    if (wrapper.record.canConvert<SysNoticeModel>())
        BaseStore::instance().setNotice();
}

void ApiEffects::storeAnsweredBalance(const ResponseModel &wrapper)
{
    if (!wrapper.ok())
        return;
    const QJsonValue money = wrapper.data.toObject().value(QStringLiteral("money"));
    // A balance of exactly 0 is a real balance: the user spent every coin.
    if (money.isDouble() && money.toDouble() >= 0 && money.toDouble() == double(money.toInteger()))
        BaseStore::instance().setMoney(money.toInteger());
    else
        reqUserInfo(&BaseStore::instance(), [](const ApiReply &) {});
}
