#pragma once

#include "net/param_map.h"

#include <QByteArray>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>

#include <functional>

// What one HTTP exchange gave: a failure, or an accepted status with its body. A body declared
// as JSON is parsed; any other body stays text.
struct HttpResult
{
    bool ok = false;
    int status = 0;          // HTTP status, 0 when none arrived
    QByteArray body;
    QJsonValue json;         // the parsed body when it was declared as JSON, else undefined
    QString error;           // why the exchange failed, for developers

    QString text() const { return QString::fromUtf8(body); }
};

using HttpCallback = std::function<void(const HttpResult &)>;

// done, dropped once context has been destroyed; without a context it always runs. Only a
// caller's own reaction goes with it: what an answer does to shared state runs outside.
template<class Callback>
Callback tiedTo(QObject *context, Callback done)
{
    if (!context)
        return done;
    return [guard = QPointer<QObject>(context), done = std::move(done)](const auto &...args) {
        if (guard)
            done(args...);
    };
}

// One HTTP client with its time-outs and accepted statuses. The envelope clients wrap the
// request parameters (application information, token, the operation's own keys) in the signed,
// encrypted body before sending.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        int connectTimeoutMs;
        int receiveTimeoutMs;
        int acceptBelow;       // statuses in [acceptFrom, acceptBelow) are answers
        int acceptFrom;
        bool envelope;         // run the request step on posts
    };
    static Options mainOptions();
    static Options probeOptions();
    static Options uploadOptions();

    explicit HttpClient(const Options &options, QObject *parent = nullptr);

    // The request step: application information, then "token", then the parameters; a later
    // key replaces an earlier one in place.
    static ParamMap requestParams(const ParamMap &params);
    // The token the request step sends with params: their own, else the one at rest.
    static QString requestToken(const ParamMap &params);

    // Posts the envelope of params (or of nothing) to url. done runs on this client's thread,
    // unless context has been destroyed by then (tiedTo).
    void postEnvelope(const QString &url, const ParamMap &params, QObject *context, HttpCallback done);
    void get(const QString &url, QObject *context, HttpCallback done);

    QNetworkAccessManager *manager() { return &m_manager; }
    const Options &options() const { return m_options; }

    // Sends a prepared request; shared by the upload client.
    QNetworkReply *send(QNetworkRequest request, const QByteArray &verb, QIODevice *body,
                        const QByteArray &bytes, QObject *context, HttpCallback done);

private:
    Options m_options;
    QNetworkAccessManager m_manager;
};
