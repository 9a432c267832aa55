/*
 * Posts a request and takes its answer through a fixed sequence: parse it into a ResponseModel,
 * convert its data into a record, apply the effect, then call done. A missing answer, a failed
 * parse or a failed conversion ends the sequence early with nullopt, before the effect can run.
 * The request functions below supply only the path, parameters and those two optional steps.
 */
#include "request_api.h"

#include "base_store.h"
#include "network_http.h"
#include "user_model.h"

void ApiCall::run(const QString &path, const ParamMap &params, QObject *context, ApiCallback done,
                  Converter converter, Effect effect)
{
    NetworkHttp::post(path, params, context,
                      [done = std::move(done), converter = std::move(converter),
                       effect = std::move(effect)](const std::optional<QJsonObject> &answer) {
                          if (!answer)
                              return done(std::nullopt);
                          auto wrapper = ResponseModel::fromJson(*answer);
                          // An answer without data skips the converter and still counts as a
                          // result, so a refusal reaches the effect and the caller.
                          if (!wrapper || (converter && wrapper->hasData() && !converter(*wrapper)))
                              return done(std::nullopt);
                          if (effect)
                              effect(*wrapper);
                          done(wrapper);
                      });
}

void reqUserInfo(QObject *context, ApiCallback done)
{
    ApiCall::run(
        QStringLiteral("/api/user/userInfo"), {}, context, std::move(done),
        [](ResponseModel &r) {
            if (!r.data.isObject())
                return false;
            const auto user = UserModel::fromJson(r.data.toObject());
            if (!user)
                return false;
            r.record = QVariant::fromValue(*user);
            return true;
        },
        [](const ResponseModel &r) {
            // The converter may have been skipped for want of data; the stored user is then left
            // as it is.
            if (r.record.canConvert<UserModel>())
                BaseStore::instance().setUser(r.record.value<UserModel>());
        });
}

void reqReportLine(const QVariantList &list, QObject *context, ApiCallback done)
{
    ApiCall::run(QStringLiteral("/api/home/domainCheckReport"), {{QStringLiteral("list"), list}}, context,
                 std::move(done));
}
