/*
 * Builds upload requests and sends them through the shared test network, with finishReply turning
 * each reply into an HttpReply. The picture and video calls derive a signature from the key and
 * signedAt, then pass their fields to postForm. putVideo sends the bare body instead, with neither
 * form nor signature.
 */
#include "upload_calls.h"

#include "net/encdecrypt.h"
#include "upload/upload_endpoints.h"
#include "vexa_settings.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>

// A multipart form as the upload client sends it: text fields in order, then the file.
HttpReply postForm(const QString &url, const QList<QPair<QByteArray, QByteArray>> &fields, const QByteArray &fileField,
                   const QString &fileName, const QByteArray &contentType, const QByteArray &file)
{
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &field : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + field.first + "\"");
        part.setBody(field.second);
        multi->append(part);
    }
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   "form-data; name=\"" + fileField + "\"; filename=\"" + fileName.toUtf8() + "\"");
    part.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    part.setBody(file);
    multi->append(part);
    QNetworkReply *reply = testNetwork().post(QNetworkRequest(QUrl(url)), multi);
    // The form must live as long as the request reads from it, so the reply takes ownership once
    // it exists.
    multi->setParent(reply);
    return finishReply(reply);
}

HttpReply uploadPicture(const QString &url, const QString &key, const QByteArray &file, const QString &fileName, bool tamper,
                        qint64 signedAt)
{
    const QString id = QString::number(signedAt);
    // SHA-256 first, then MD5 over its text. For signedAt 1000 the signed text is
    // "id=1000&position=upload" followed by the effective key, so id and position must match the
    // form fields below.
    QString sign = EncDecrypt::toMd5(
        EncDecrypt::toSha256("id=" + id + "&position=upload" + UploadEndpoints::effectiveKey(key)).toLatin1());
    // Swaps the first character for a different one ('a' becomes 'b', others 'a'), keeping the
    // length.
    if (tamper)
        sign[0] = sign[0] == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
    // The type comes from the text after the last dot: "p.png" gives "image/png".
    return postForm(url, {{"id", id.toLatin1()}, {"position", "upload"}, {"sign", sign.toLatin1()}}, "cover", fileName,
                    "image/" + fileName.section('.', -1).toLatin1(), file);
}

HttpReply uploadVideo(const QString &url, const QString &key, const QByteArray &file, const QString &uploader,
                      qint64 signedAt)
{
    const QString timestamp = QString::number(signedAt);
    // A single MD5 over timestamp and key; the uploader isn't part of the signed text.
    const QByteArray sign = EncDecrypt::toMd5((timestamp + UploadEndpoints::effectiveKey(key)).toUtf8()).toLatin1();
    // The file name depends on signedAt alone, so equal times give equal names.
    return postForm(url, {{"timestamp", timestamp.toLatin1()}, {"uuid", uploader.toLatin1()}, {"sign", sign}}, "video",
                    EncDecrypt::toMd5(timestamp.toLatin1()) + ".mp4", "video/mp4", file);
}

HttpReply putVideo(const QString &url, const QByteArray &body)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, "video/mp4");
    return finishReply(testNetwork().put(request, body));
}

QString videoUploaderId()
{
    // Passing the size means no terminating null is needed.
    return QString::fromLatin1(VexaSettings::videoUploaderId.data(), qsizetype(VexaSettings::videoUploaderId.size()));
}
