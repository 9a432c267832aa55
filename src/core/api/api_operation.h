#pragma once

#include "api/api_param.h"
#include "net/param_map.h"
#include "records/response_model.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

// The behaviour every backend operation shares: post the parameters through the main client,
// read the answer as a ResponseModel, convert its "data", apply the store effect and hand the
// wrapper to done, or nothing on any failure. A refusal (status other than 1) is handed on for
// the caller to show its "msg". done is dropped when context is destroyed first; the store
// effect runs whenever the answer arrives.
namespace ApiCall {
// Turns an answer's "data" into its record (stored in ResponseModel::record); false fails the
// operation.
using Converter = std::function<bool(ResponseModel &)>;
// The operation's own effect on the store, applied before the caller sees the wrapper.
using Effect = std::function<void(const ResponseModel &)>;

void run(const QString &path, const ParamMap &params, QObject *context, ApiCallback done,
         Converter converter = {}, Effect effect = {});

// Hands nothing to done after the current step, as a failed request would.
void yieldNothing(QObject *context, ApiCallback done);
} // namespace ApiCall

// One backend operation as the catalogue declares it: its name, its path, its parameters in the
// order they are sent, how its "data" is read and what it does to the store.
class ApiOperation
{
public:
    using Effect = ApiCall::Effect;

    struct Request
    {
        QString path;
        ParamMap params;
    };

    ApiOperation(const char *name, const char *path, QList<ApiParam> params, ApiCall::Converter converter,
                 Effect effect, qsizetype arity);
    ApiOperation(const ApiOperation &) = delete;
    ApiOperation &operator=(const ApiOperation &) = delete;

    QString name() const { return m_name; }
    QString path() const { return m_path; }
    const QList<ApiParam> &params() const { return m_params; }
    // What a caller names when calling by name: the argument of every parameter that takes one,
    // in order; for an operation that takes the caller's map alone, the map's keys.
    QStringList argumentNames() const;

    // The request for the caller's values (one per parameter that takes an argument); nothing
    // when a value cannot be sent as declared or a required one is missing.
    std::optional<Request> request(const QVariantList &arguments) const;

    void call(const QVariantList &arguments, QObject *context, ApiCallback done) const;
    // The same call with the arguments named as argumentNames() gives them.
    void callNamed(const QVariantMap &arguments, QObject *context, ApiCallback done) const;

private:
    QString m_name;
    QString m_path;
    QList<ApiParam> m_params;
    ApiCall::Converter m_converter;
    Effect m_effect;
};

// An operation that C++ callers call like a function, with one typed argument per parameter
// that takes one, then the context and the callback. An empty std::optional or QVariant leaves
// a parameter to its fallback.
template<class... Args>
class ApiOp : public ApiOperation
{
public:
    ApiOp(const char *name, const char *path, QList<ApiParam> params = {}, ApiCall::Converter converter = {},
          Effect effect = {})
        : ApiOperation(name, path, std::move(params), std::move(converter), std::move(effect), sizeof...(Args))
    {
    }

    void operator()(const Args &...args, QObject *context, ApiCallback done) const
    {
        call(QVariantList{ApiParams::from(args)...}, context, std::move(done));
    }
};

namespace ApiCatalogue {
// Every operation, in the order the catalogue declares them. Defined beside the catalogue's
// table, so that a program that looks operations up by name also links the table.
const QList<const ApiOperation *> &all();
const ApiOperation *find(const QString &name);
// Where each operation enters itself as it is constructed.
QList<const ApiOperation *> &registry();
} // namespace ApiCatalogue
