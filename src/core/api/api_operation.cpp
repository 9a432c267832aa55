/*
 * Turns declared operations into requests and their answers into callbacks. Each ApiOperation
 * enters itself in a shared registry when constructed. A call by name is first put into positional
 * order; call() then has request() build path and parameters, and ApiCall::run posts them and
 * takes the answer through conversion, store effect and callback. Values that cannot be sent end
 * in yieldNothing, so the caller hears of that in the same way as of a failed request.
 */
#include "api/api_operation.h"

#include "app/app_global.h"
#include "net/network_http.h"
#include "records/written_numbers.h"

#include <QCoreApplication>

#include <algorithm>

QList<const ApiOperation *> &ApiCatalogue::registry()
{
    // Made on first use, so operations that are static objects in other source files can register
    // whatever the order of their initialisation.
    static QList<const ApiOperation *> operations;
    return operations;
}

namespace {
bool takesWholeMap(const QList<ApiParam> &params)
{
    return params.size() == 1 && params.first().kind == ApiParam::Kind::CallerMap && params.first().key.isEmpty();
}
} // namespace

void ApiCall::run(const QString &path, const ParamMap &params, QObject *context, ApiCallback done,
                  Converter converter, Effect effect)
{
    // The store effect follows the server, not the caller: coins spent there must show here even
    // when the page that spent them has closed. Only done goes away with its context.
    // The request carries the token at rest; the answer is for that login.
    NetworkHttp::post(path, params, nullptr,
                      [done = tiedTo(context, std::move(done)), converter = std::move(converter),
                       effect = std::move(effect), sentToken = AppGlobal::storedToken()](
                          const std::optional<QJsonObject> &answer) {
                          if (!answer)
                              return done(std::nullopt);
                          auto wrapper = ResponseModel::fromJson(*answer);
                          if (!wrapper)
                              return done(std::nullopt);
                          // The token was copied when the request was sent. If the login has
                          // changed since, the flag is false, but the answer is still delivered.
                          wrapper->sameLogin = sentToken == AppGlobal::storedToken();
                          if (converter && wrapper->hasData()) {
                              // The guard lasts to the end of this block, so it covers the
                              // converter and not the effect.
                              const WrittenNumbers::PathGuard inData(QStringLiteral("data"));
                              if (!converter(*wrapper))
                                  return done(std::nullopt);
                          }
                          // No status is tested here, so an effect also receives refusals and has
                          // to look at the wrapper itself. It is not reached when the converter
                          // fails.
                          if (effect)
                              effect(*wrapper);
                          done(wrapper);
                      });
}

void ApiCall::yieldNothing(QObject *context, ApiCallback done)
{
    // Queued like an answer, so callers never see their callback run inside the call; a
    // destroyed context drops it like any other answer.
    QObject *receiver = context ? context : QCoreApplication::instance();
    // A queued call needs a receiver, so the application object stands in for a null context.
    QMetaObject::invokeMethod(receiver, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
}

ApiOperation::ApiOperation(const char *name, const char *path, QList<ApiParam> params,
                           ApiCall::Converter converter, Effect effect, qsizetype arity)
    : m_name(QString::fromLatin1(name))
    , m_path(QString::fromLatin1(path))
    , m_params(std::move(params))
    , m_converter(std::move(converter))
    , m_effect(std::move(effect))
{
    // Parameters that take no argument are not counted: three parameters, one of them fixed, fit a
    // signature of two. A mismatch aborts as soon as the operation is constructed, before any
    // call.
    const auto taken = std::count_if(m_params.begin(), m_params.end(), [](const ApiParam &p) { return p.takesArgument(); });
    if (taken != arity)
        qFatal("operation %s declares %lld arguments but its signature has %lld", name, qlonglong(taken),
               qlonglong(arity));
    // The registry keeps this address and nothing here removes it, so an operation must live as
    // long as the registry is used.
    ApiCatalogue::registry().append(this);
}

QStringList ApiOperation::argumentNames() const
{
    if (takesWholeMap(m_params))
        return m_params.first().mapKeys;
    QStringList names;
    for (const ApiParam &param : m_params) {
        if (param.takesArgument())
            names.append(param.key);
    }
    return names;
}

std::optional<ApiOperation::Request> ApiOperation::request(const QVariantList &arguments) const
{
    Request request{m_path, {}};
    qsizetype next = 0;
    for (const ApiParam &param : m_params) {
        // The index moves only for parameters that take an argument. If the first and third of
        // three do, the values x and y go to those two and the second gets an invalid QVariant. So
        // does a parameter past the end of the list, and convert() decides what that means.
        const QVariant given = param.takesArgument() ? arguments.value(next++) : QVariant();
        const auto value = param.convert(given);
        if (!value)
            return std::nullopt;
        // A caller's map is merged into the parameters, and a Path value replaces the declared
        // path and is not sent as a parameter.
        switch (param.kind) {
        case ApiParam::Kind::CallerMap:
            request.params.insert(value->value<ParamMap>());
            break;
        case ApiParam::Kind::Path:
            request.path = value->toString();
            break;
        default:
            request.params.insert(param.key, *value);
        }
    }
    return request;
}

void ApiOperation::call(const QVariantList &arguments, QObject *context, ApiCallback done) const
{
    auto request = this->request(arguments);
    if (!request)
        return ApiCall::yieldNothing(context, std::move(done));
    ApiCall::run(request->path, request->params, context, std::move(done), m_converter, m_effect);
}

void ApiOperation::callNamed(const QVariantMap &arguments, QObject *context, ApiCallback done) const
{
    // Here the named values are themselves the one argument, so the map is passed on whole.
    if (takesWholeMap(m_params))
        return call({arguments}, context, std::move(done));
    QVariantList positional;
    // A name the caller left out adds an invalid QVariant, which keeps the later values in their
    // places. Names that no parameter has are ignored.
    for (const ApiParam &param : m_params) {
        if (param.takesArgument())
            positional.append(arguments.value(param.key));
    }
    call(positional, context, std::move(done));
}
