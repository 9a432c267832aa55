#include "upload/upload_endpoints.h"

#include "net/encdecrypt.h"
#include "media/media_paths.h"
#include "upload/multipart_form.h"
#include "upload/upload_targets.h"
#include "vexa_settings.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageReader>

#include <openssl/crypto.h>

namespace {
QJsonObject refused(const QString &why)
{
    return QJsonObject{{QStringLiteral("code"), 0}, {QStringLiteral("msg"), why}};
}

bool sameText(const QString &a, const QString &b)
{
    const QByteArray x = a.toLatin1();
    const QByteArray y = b.toLatin1();
    return x.size() == y.size() && CRYPTO_memcmp(x.constData(), y.constData(), size_t(x.size())) == 0;
}

// The client signs its uploads over the time it started them, in milliseconds: a signature is
// taken only that long after it was made (and a little before, for clocks that differ), so a
// captured one soon stops working.
bool freshStamp(const QString &millis, qint64 lifetimeSeconds)
{
    bool ok = false;
    const qint64 made = millis.toLongLong(&ok);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    return ok && made >= now - lifetimeSeconds * 1000 && made <= now + UploadEndpoints::clockSkewSeconds * 1000;
}

// MP4 files start with a box whose type is "ftyp".
bool looksLikeMp4(const QByteArray &bytes)
{
    return bytes.size() > 12 && bytes.mid(4, 4) == "ftyp";
}
} // namespace

QString UploadEndpoints::effectiveKey(const QString &key)
{
    QString out = key;
    const qsizetype at = out.indexOf(QLatin1String("head"));
    if (at >= 0)
        out.remove(at, 4);
    return out;
}

QJsonObject UploadEndpoints::picture(ServerDb &db, MediaStore &media, const QByteArray &contentType, const QByteArray &body)
{
    if (body.size() > maxPictureBytes + 64 * 1024)
        return refused(QStringLiteral("图片不能超过 1000KB"));
    const auto form = MultipartForm::parse(contentType, body);
    if (!form)
        return refused(QStringLiteral("上传格式错误"));
    const QString id = form->text(QStringLiteral("id"));
    const QString position = form->text(QStringLiteral("position"));
    const QString expected = EncDecrypt::toMd5(
        EncDecrypt::toSha256(QStringLiteral("id=%1&position=%2%3")
                                 .arg(id, position, effectiveKey(db.secret(QStringLiteral("upload_img_key")))))
            .toLatin1());
    if (id.isEmpty() || !sameText(form->text(QStringLiteral("sign")), expected))
        return refused(QStringLiteral("签名错误"));
    if (!freshStamp(id, pictureSignatureSeconds))
        return refused(QStringLiteral("签名已过期，请重新上传"));
    const MultipartForm::Part file = form->parts.value(QStringLiteral("cover"));
    if (file.data.isEmpty())
        return refused(QStringLiteral("没有收到图片"));
    if (file.data.size() > maxPictureBytes)
        return refused(QStringLiteral("图片不能超过 1000KB"));
    // The stored name comes from what the bytes are, never from the client's file name.
    QBuffer buffer;
    buffer.setData(file.data);
    buffer.open(QIODevice::ReadOnly);
    const QString format = QString::fromLatin1(QImageReader::imageFormat(&buffer)).toLower();
    const QString extension = format == QLatin1String("jpeg") ? QStringLiteral("jpg") : format;
    if (!MediaPaths::isPictureExtension(extension))
        return refused(QStringLiteral("不支持的图片格式"));
    const QString path = media.storeUpload(extension, file.data);
    if (path.isEmpty())
        return refused(QStringLiteral("保存失败，请稍后再试"));
    return QJsonObject{{QStringLiteral("code"), 1}, {QStringLiteral("msg"), path}};
}

QJsonObject UploadEndpoints::video(ServerDb &db, MediaStore &media, const QByteArray &contentType, const QByteArray &body)
{
    if (body.size() > maxVideoBytes + 64 * 1024)
        return refused(QStringLiteral("视频太大"));
    const auto form = MultipartForm::parse(contentType, body);
    if (!form)
        return refused(QStringLiteral("上传格式错误"));
    const QString timestamp = form->text(QStringLiteral("timestamp"));
    const QString expected = EncDecrypt::toMd5(
        (timestamp + effectiveKey(db.secret(QStringLiteral("upload_mp4_key")))).toUtf8());
    if (timestamp.isEmpty() || !sameText(form->text(QStringLiteral("sign")), expected)
        || form->text(QStringLiteral("uuid")) != QLatin1String(VexaSettings::videoUploaderId.data(),
                                                               qsizetype(VexaSettings::videoUploaderId.size())))
        return refused(QStringLiteral("签名错误"));
    if (!freshStamp(timestamp, videoSignatureSeconds))
        return refused(QStringLiteral("签名已过期，请重新上传"));
    const QByteArray data = form->parts.value(QStringLiteral("video")).data;
    if (!looksLikeMp4(data))
        return refused(QStringLiteral("只支持 MP4 视频"));
    const QString path = media.storeUpload(QStringLiteral("mp4"), data);
    if (path.isEmpty())
        return refused(QStringLiteral("保存失败，请稍后再试"));
    return QJsonObject{{QStringLiteral("code"), 1}, {QStringLiteral("msg"), path}};
}

int UploadEndpoints::put(ServerDb &db, MediaStore &media, const QString &path, const QString &query,
                         const QByteArray &body, qint64 nowSeconds)
{
    const QString target = UploadTargets::verify(db, path, query, nowSeconds);
    if (target.isEmpty())
        return 403;
    if (body.size() > maxVideoBytes)
        return 413;
    if (!looksLikeMp4(body))
        return 415;
    return media.storeAt(target, body) ? 200 : 500;
}
