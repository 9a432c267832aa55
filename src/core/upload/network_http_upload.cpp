/*
 * Sends picked pictures and videos, either as a signed multipart form or as the raw body of a PUT.
 * The form uploads wait for UploadSettings::whenReady, then sign, fill a MultipartBody and go
 * through postForm to transfer; the PUT opens its file and calls transfer directly. Until transfer
 * parents the body to the reply, the function that made it owns it and deletes it on failure. A
 * cancel token is looked at before sending, attached to the reply, and looked at again when the
 * result comes in.
 */
#include "upload/network_http_upload.h"

#include "app/app_global.h"
#include "net/encdecrypt.h"
#include "upload/multipart_body.h"
#include "upload/upload_settings.h"
#include "vexa_settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QTimer>

namespace {
QString nowMillis()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

// A failure found before anything was sent is still reported after the current step, as a
// failed transfer would be, so callers see one behaviour.
void failLater(QObject *context, std::function<void()> fail)
{
    // The zero timer fires from the event loop, after the caller has returned. Context is the
    // receiver, so the call is dropped if it is destroyed first; without one the upload client is
    // the receiver.
    QTimer::singleShot(0, context ? context : &NetworkHttp::uploadClient(), std::move(fail));
}

// Sends body (a device this call takes over) and reports progress while it goes out.
QNetworkReply *transfer(const QString &url, const QByteArray &verb, QIODevice *body, QNetworkRequest request,
                        QObject *context, const NetworkHttp::ProgressCallback &progress, HttpCallback done)
{
    request.setUrl(QUrl(url));
    QNetworkReply *reply = NetworkHttp::uploadClient().send(request, verb, body, {}, context, std::move(done));
    // The reply exists only now, so the body can be handed over only here. As the reply's child it
    // stays alive while it is being read and is deleted with it.
    body->setParent(reply);
    // With context as receiver the reports end when it is destroyed; without one the reply itself
    // is the receiver.
    if (progress)
        QObject::connect(reply, &QNetworkReply::uploadProgress, context ? context : reply,
                         [progress](qint64 sent, qint64 total) {
                             // The network reports -1 before it knows the total; callers draw fractions.
                             if (total > 0)
                                 progress(sent, total);
                         });
    return reply;
}

QNetworkReply *postForm(const QString &url, MultipartBody *form, QObject *context,
                        const NetworkHttp::ProgressCallback &progress, HttpCallback done)
{
    QNetworkRequest request;
    request.setHeader(QNetworkRequest::ContentTypeHeader, form->contentType());
    // finish() must have run before this, since the length is fixed here and has to include the
    // end of the form.
    request.setHeader(QNetworkRequest::ContentLengthHeader, form->size());
    return transfer(url, "POST", form, request, context, progress, std::move(done));
}

// Signs with the upload settings held: the caller made sure they are the login's.
void postImage(const SelectedFile &file, QObject *context, AnswerCallback done)
{
    // Taken once, because the same value has to be in the signature and in the form.
    const QString id = nowMillis();
    const QString position = QStringLiteral("upload");
    // The MD5 of the SHA-256 text of the fields with the key directly after them: for id
    // 1700000000000 the input is id=1700000000000&position=upload followed by the key.
    const QString sign = EncDecrypt::toMd5(
        EncDecrypt::toSha256(QStringLiteral("id=") + id + QStringLiteral("&position=") + position
                             + NetworkHttp::effectiveKey(AppGlobal::uploadImgKey))
            .toLatin1());
    // The type names the picture by its extension as written, "image/PNG" included.
    const QString extension = file.name.section(QLatin1Char('.'), -1);

    auto *form = new MultipartBody;
    form->addField(QStringLiteral("id"), id);
    form->addField(QStringLiteral("position"), position);
    form->addField(QStringLiteral("sign"), sign);
    // finish() runs only once the file is open. No reply owns the form yet, so a failure deletes
    // it here.
    if (!form->addFile(QStringLiteral("cover"), file.name, "image/" + extension.toUtf8(), file.path)
        || !form->finish()) {
        delete form;
        failLater(context, [done] { done(std::nullopt); });
        return;
    }
    // Only a JSON object counts as an answer: a body such as [1] parses but still gives nothing.
    // The object's own "code" is not looked at here, so done has to check it.
    postForm(AppGlobal::imgUploadUrl, form, context, {}, [done](const HttpResult &result) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(result.body, &error);
        if (!result.ok || error.error != QJsonParseError::NoError || !doc.isObject())
            done(std::nullopt);
        else
            done(doc.object());
    });
}

void postVideo(const SelectedFile &file, const std::shared_ptr<UploadCancel> &cancel, QObject *context,
               const NetworkHttp::ProgressCallback &progress, NetworkHttp::BodyCallback done)
{
    const QString timestamp = nowMillis();
    // A single MD5, unlike the picture's signature, over the timestamp with the key directly after
    // it.
    const QString sign = EncDecrypt::toMd5((timestamp + NetworkHttp::effectiveKey(AppGlobal::uploadMp4Key)).toUtf8());
    // The server keeps videos under names it can trust, never the picked file's own.
    const QString name = EncDecrypt::toMd5(timestamp.toUtf8()) + QStringLiteral(".mp4");

    auto *form = new MultipartBody;
    form->addField(QStringLiteral("timestamp"), timestamp);
    form->addField(QStringLiteral("uuid"), QString::fromUtf8(VexaSettings::videoUploaderId.data(),
                                                             qsizetype(VexaSettings::videoUploaderId.size())));
    form->addField(QStringLiteral("sign"), sign);
    // The token, which may be null, is tested first, so a cancelled upload does not open the file.
    if ((cancel && cancel->isCancelled()) || !form->addFile(QStringLiteral("video"), name, "video/mp4", file.path)
        || !form->finish()) {
        delete form;
        failLater(context, [done] { done(std::nullopt); });
        return;
    }
    // The lambda holds a share of cancel, so the token lives as long as the callback; a cancel
    // made before this runs gives nothing even when the answer was good.
    QNetworkReply *reply = postForm(AppGlobal::mp4UploadUrl, form, context, progress, [cancel, done](const HttpResult &result) {
        done(result.ok && !(cancel && cancel->isCancelled()) ? std::optional<QString>(result.text()) : std::nullopt);
    });
    if (cancel)
        cancel->attach(reply);
}
} // namespace

HttpClient &NetworkHttp::uploadClient()
{
    // Built at the first call and then shared. The application object must exist by then, since it
    // becomes the client's parent and deletes it.
    static HttpClient *client = new HttpClient(HttpClient::uploadOptions(), QCoreApplication::instance());
    return *client;
}

QString NetworkHttp::effectiveKey(const QString &key)
{
    // Works on a copy, and only the first match goes: "abheadcdhead" gives "abcdhead". A key
    // without "head" comes back unchanged.
    QString out = key;
    const qsizetype at = out.indexOf(QLatin1String("head"));
    if (at >= 0)
        out.remove(at, 4);
    return out;
}

void NetworkHttp::xfileUploadImage(const SelectedFile &file, QObject *context, AnswerCallback done)
{
    // Everything is captured by value, because postImage may run after a configuration fetch, when
    // the caller's file is gone.
    UploadSettings::whenReady(context, [file, context, done = std::move(done)] { postImage(file, context, done); });
}

void NetworkHttp::xfileUploadMp4(const SelectedFile &file, QObject *context, ProgressCallback progress,
                                 BodyCallback done)
{
    xfileUploadMp4(file, nullptr, context, std::move(progress), std::move(done));
}

void NetworkHttp::xfileUploadMp4(const SelectedFile &file, const std::shared_ptr<UploadCancel> &cancel,
                                 QObject *context, ProgressCallback progress, BodyCallback done)
{
    // A cancel while the settings are fetched keeps the transfer from starting.
    UploadSettings::whenReady(context, [=, done = std::move(done)] { postVideo(file, cancel, context, progress, done); });
}

void NetworkHttp::r2fileUploadMp4(const QString &uploadUrl, const QString &uploadName,
                                  const std::shared_ptr<UploadCancel> &cancel, const SelectedFile &file,
                                  QObject *context, ProgressCallback progress, StatusCallback done)
{
    Q_UNUSED(uploadName)
    auto *body = new QFile(file.path);
    // An empty path and a used token are tested before open(), so neither touches the disk. The
    // body has no parent yet and is deleted here.
    if (file.path.isEmpty() || (cancel && cancel->isCancelled()) || !body->open(QIODevice::ReadOnly)) {
        delete body;
        failLater(context, [done] { done(std::nullopt); });
        return;
    }
    QNetworkRequest request;
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("video/mp4"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
    QNetworkReply *reply = transfer(uploadUrl, "PUT", body, request, context, progress,
                                    [cancel, done](const HttpResult &result) {
                                        if (result.ok && !(cancel && cancel->isCancelled()))
                                            done(result.status);
                                        else
                                            done(std::nullopt);
                                    });
    if (cancel)
        cancel->attach(reply);
}
