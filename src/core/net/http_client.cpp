/*
 * Sends HTTP requests through one QNetworkAccessManager and hands the outcome of an exchange to a
 * callback as an HttpResult. A post first merges application information, token and parameters,
 * encrypts them when the options ask for an envelope, and then joins the same path as a get:
 * send() adds both time-outs, judges the status and parses JSON. The Options given at construction
 * hold for the client's whole life. Requests are asynchronous, so send() returns the reply before
 * a result exists.
 */
#include "net/http_client.h"

#include "app/app_global.h"
#include "net/encdecrypt.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

HttpClient::Options HttpClient::mainOptions()
{
    // Every status below 500 counts as an answer, so a 404 gives ok = true and its body still
    // reaches the caller, while a 500 is a failure.
    return {60000, 300000, 500, 0, true};
}

HttpClient::Options HttpClient::probeOptions()
{
    // Each time-out is 5 seconds, and only 200 to 299 is an answer, so a 404 fails here.
    return {5000, 5000, 300, 200, true};
}

HttpClient::Options HttpClient::uploadOptions()
{
    return {60000, 300000, 300, 200, false};
}

HttpClient::HttpClient(const Options &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
{
    m_manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

ParamMap HttpClient::requestParams(const ParamMap &params)
{
    // AppGlobal::token is brought up to date as a side effect. An empty stored token leaves it
    // alone, but is still sent as an empty "token".
    const QString stored = AppGlobal::storedToken();
    if (!stored.isEmpty())
        AppGlobal::token = stored;
    ParamMap merged = AppGlobal::appinfo;
    merged.insert(QStringLiteral("token"), stored);
    // Goes last so that the caller's keys win: a "token" in params replaces the stored value but
    // keeps its earlier position.
    merged.insert(params);
    return merged;
}

QString HttpClient::requestToken(const ParamMap &params)
{
    // Must follow the same precedence as requestParams(), or the token given here would differ
    // from the one sent.
    return params.contains(QStringLiteral("token")) ? params.value(QStringLiteral("token")).toString()
                                                     : AppGlobal::storedToken();
}

void HttpClient::postEnvelope(const QString &url, const ParamMap &params, QObject *context,
                              HttpCallback done)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded;charset=utf-8"));
    const QByteArray body = m_options.envelope
                                ? EncDecrypt::encryptReqParams(requestParams(params).toJson())
                                : params.toJson();
    send(request, "POST", nullptr, body, context, std::move(done));
}

void HttpClient::get(const QString &url, QObject *context, HttpCallback done)
{
    send(QNetworkRequest{QUrl(url)}, "GET", nullptr, {}, context, std::move(done));
}

QNetworkReply *HttpClient::send(QNetworkRequest request, const QByteArray &verb, QIODevice *body,
                                const QByteArray &bytes, QObject *context, HttpCallback done)
{
    // The receive time-out: the exchange fails when nothing moves for that long.
    request.setTransferTimeout(m_options.receiveTimeoutMs);
    // With a body device the bytes argument is ignored.
    QNetworkReply *reply = body ? m_manager.sendCustomRequest(request, verb, body)
                                : m_manager.sendCustomRequest(request, verb, bytes);

    // The connect time-out: the request must have gone out by then.
    auto *connectTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    connect(connectTimer, &QTimer::timeout, reply, [reply] {
        // Marked before abort(), because aborting leads to the finished handler, which reads the
        // mark to name the cause.
        reply->setProperty("vexaConnectTimedOut", true);
        reply->abort();
    });
    connect(reply, &QNetworkReply::requestSent, connectTimer, &QTimer::stop);
    connectTimer->start(m_options.connectTimeoutMs);

    const Options options = m_options;
    connect(reply, &QNetworkReply::finished, this, [reply, options, done = tiedTo(context, std::move(done))] {
        reply->deleteLater();
        HttpResult result;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        result.status = status.isValid() ? status.toInt() : 0;
        result.body = reply->readAll();
        // A received status decides alone, whatever error Qt reports beside it; Qt's error counts
        // only when no status arrived.
        const bool accepted = status.isValid()
                                  ? result.status >= options.acceptFrom && result.status < options.acceptBelow
                                  : reply->error() == QNetworkReply::NoError;
        result.ok = accepted;
        if (!accepted) {
            result.error = reply->property("vexaConnectTimedOut").toBool()
                               ? QStringLiteral("connect time-out")
                               : (result.status ? QStringLiteral("HTTP status %1").arg(result.status)
                                                : reply->errorString());
        }
        const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        // Malformed JSON does not fail the exchange: ok stays true and json keeps its default.
        if (result.ok && contentType.contains(QLatin1String("json"), Qt::CaseInsensitive)) {
            QJsonParseError parseError{};
            const QJsonDocument doc = QJsonDocument::fromJson(result.body, &parseError);
            if (parseError.error == QJsonParseError::NoError)
                result.json = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        }
        done(result);
    });
    return reply;
}
