/*
 * Checks uploads that already lie in a file on disk and hands the accepted bytes to the media
 * store. Both multipart routes pass through signedFile, which opens the body, parses the form,
 * tests signature, time and size, and gives back either the file's place in the body or a ready
 * refusal. The route then reads from the same open QFile, judges the content by its bytes and
 * stores it. The PUT route has no form: its address carries the signature and the whole body is
 * the file. On each route the store is called last, after the checks have passed.
 */
#include "upload/upload_endpoints.h"

#include "net/encdecrypt.h"
#include "media/media_paths.h"
#include "upload/multipart_form.h"
#include "upload/upload_targets.h"
#include "vexa_settings.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImageReader>

#include <openssl/crypto.h>

#include <functional>
#include <variant>

namespace {
QJsonObject refused(const QString &why)
{
    return QJsonObject{{QStringLiteral("code"), 0}, {QStringLiteral("msg"), why}};
}

// CRYPTO_memcmp takes the same time wherever the bytes differ, but it needs two buffers of equal
// length, so the sizes are compared first. The match is exact, upper and lower case included.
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
    // Empty or non-numeric text leaves ok false, so a form without the stamp field is refused.
    const qint64 made = millis.toLongLong(&ok);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Both ends are inclusive. With a lifetime of 600 seconds and now at 1,000,000,000 ms, stamps
    // from 999,400,000 to 1,000,300,000 are taken.
    return ok && made >= now - lifetimeSeconds * 1000 && made <= now + UploadEndpoints::clockSkewSeconds * 1000;
}

// MP4 files start with a box whose type is "ftyp".
bool looksLikeMp4(const QByteArray &head)
{
    // The first four bytes are the box's size, the next four its type and the four after that the
    // major brand, hence 12. An empty array, as from a failed seek, does not pass.
    return head.size() >= 12 && head.mid(4, 4) == "ftyp";
}
} // namespace

QString UploadEndpoints::effectiveKey(const QString &key)
{
    QString out = key;
    // Just the first occurrence goes: "aheadb" becomes "ab", "headhead1" becomes "head1", and a
    // key without "head" stays as it is.
    const qsizetype at = out.indexOf(QLatin1String("head"));
    if (at >= 0)
        out.remove(at, 4);
    return out;
}

bool UploadEndpoints::pictureSigned(ServerDb &db, const MultipartForm &form)
{
    const QString id = form.text(QStringLiteral("id"));
    const QString position = form.text(QStringLiteral("position"));
    // The key follows the position directly, with no separator, and the MD5 is taken over the text
    // of the SHA-256. This form of arg() fills all three places in one pass, so a "%2" inside the
    // client's id stays plain text.
    const QString expected = EncDecrypt::toMd5(
        EncDecrypt::toSha256(QStringLiteral("id=%1&position=%2%3")
                                 .arg(id, position, effectiveKey(db.secret(QStringLiteral("upload_img_key")))))
            .toLatin1());
    // The id must be present because it also serves as the time stamp that picture() has checked.
    return !id.isEmpty() && sameText(form.text(QStringLiteral("sign")), expected);
}

bool UploadEndpoints::videoSigned(ServerDb &db, const MultipartForm &form)
{
    const QString timestamp = form.text(QStringLiteral("timestamp"));
    // Here the signed text is the timestamp with the key right behind it, hashed once, unlike the
    // two rounds for pictures.
    const QString expected = EncDecrypt::toMd5(
        (timestamp + effectiveKey(db.secret(QStringLiteral("upload_mp4_key")))).toUtf8());
    // The uuid is compared with one fixed uploader id, apart from the signature. The length is
    // passed along, so the constant needs no closing zero.
    return !timestamp.isEmpty() && sameText(form.text(QStringLiteral("sign")), expected)
           && form.text(QStringLiteral("uuid")) == QLatin1String(VexaSettings::videoUploaderId.data(),
                                                                 qsizetype(VexaSettings::videoUploaderId.size()));
}

QString UploadEndpoints::putTarget(ServerDb &db, const QString &path, const QString &query, qint64 nowSeconds)
{
    return UploadTargets::verify(db, path, query, nowSeconds);
}

namespace {
// The form field holding the moment the client signed, and how long that signature is taken.
struct SignedStamp
{
    // Its text must be milliseconds since the epoch: "id" for a picture, "timestamp" for a video.
    QString field;
    qint64 lifetimeSeconds;
};

// The file part named field of a multipart upload in body, once the form is well formed,
// signed and within maxBytes; otherwise the refusal to answer with.
std::variant<MultipartForm::Part, QJsonObject> signedFile(QFile &body, const QByteArray &contentType,
                                                          const QString &field, qint64 maxBytes, const QString &tooLarge,
                                                          const std::function<bool(const MultipartForm &)> &isSigned,
                                                          const SignedStamp &stamp)
{
    // On success the file stays open, since the caller seeks in this same QFile to read the part.
    if (!body.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("保存失败，请稍后再试"));
    // A coarse check that spares parsing a body that is far too large. With the default picture
    // limit it stops bodies above 1,024,000 + 65,536 = 1,089,536 bytes.
    if (body.size() > maxBytes + UploadLimits::formOverheadBytes)
        return refused(tooLarge);
    const auto form = MultipartForm::read(contentType, body);
    if (!form)
        return refused(QStringLiteral("上传格式错误"));
    // This comes before the stamp is looked at, because the time means something only once the
    // signature over it has been found right.
    if (!isSigned(*form))
        return refused(QStringLiteral("签名错误"));
    // A missing field yields a default Part of length 0, which is not refused here: picture()
    // tests for the zero length, and in video() the empty read fails the MP4 test.
    const MultipartForm::Part file = form->parts.value(field);
    if (!freshStamp(form->text(stamp.field), stamp.lifetimeSeconds))
        return refused(QStringLiteral("签名已过期，请重新上传"));
    // The exact check: the allowance for the form could have let a file up to 64 KiB too large
    // past the first one.
    if (file.length > maxBytes)
        return refused(tooLarge);
    return file;
}

// An empty path from the store means that nothing was stored, and turns into a refusal.
QJsonObject stored(const QString &path)
{
    if (path.isEmpty())
        return refused(QStringLiteral("保存失败，请稍后再试"));
    return QJsonObject{{QStringLiteral("code"), 1}, {QStringLiteral("msg"), path}};
}
} // namespace

QJsonObject UploadEndpoints::picture(ServerDb &db, MediaStore &media, const UploadLimits &limits,
                                     const QByteArray &contentType, const QString &bodyFile)
{
    QFile body(bodyFile);
    const auto part = signedFile(body, contentType, QStringLiteral("cover"), limits.pictureBytes,
                                 QStringLiteral("图片不能超过 1000KB"),
                                 [&db](const MultipartForm &form) { return pictureSigned(db, form); },
                                 {QStringLiteral("id"), UploadEndpoints::pictureSignatureSeconds});
    if (const auto *refusal = std::get_if<QJsonObject>(&part))
        return *refusal;
    const MultipartForm::Part file = std::get<MultipartForm::Part>(part);
    if (file.length == 0)
        return refused(QStringLiteral("没有收到图片"));
    // A picture is at most a megabyte, and it is enciphered whole.
    const QByteArray bytes = body.seek(file.offset) ? body.read(file.length) : QByteArray();
    // A failed seek gives no bytes and a short read too few. The length is known not to be 0 here,
    // so both are caught and no truncated picture is stored.
    if (bytes.size() != file.length)
        return refused(QStringLiteral("保存失败，请稍后再试"));
    // The stored name comes from what the bytes are, never from the client's file name.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Qt looks at the content and gives an empty name when no image plugin recognises it.
    const QString format = QString::fromLatin1(QImageReader::imageFormat(&buffer)).toLower();
    // Qt says "jpeg" where the stored name takes "jpg"; other formats, such as "png", keep Qt's
    // name.
    const QString extension = format == QLatin1String("jpeg") ? QStringLiteral("jpg") : format;
    if (!MediaPaths::isPictureExtension(extension))
        return refused(QStringLiteral("不支持的图片格式"));
    return stored(media.storeUpload(extension, bytes));
}

QJsonObject UploadEndpoints::video(ServerDb &db, MediaStore &media, const UploadLimits &limits,
                                   const QByteArray &contentType, const QString &bodyFile)
{
    QFile body(bodyFile);
    const auto part = signedFile(body, contentType, QStringLiteral("video"), limits.videoBytes, QStringLiteral("视频太大"),
                                 [&db](const MultipartForm &form) { return videoSigned(db, form); },
                                 {QStringLiteral("timestamp"), UploadEndpoints::videoSignatureSeconds});
    if (const auto *refusal = std::get_if<QJsonObject>(&part))
        return *refusal;
    const MultipartForm::Part file = std::get<MultipartForm::Part>(part);
    // At most 12 bytes are read, just what the test needs, however long the video is.
    if (!looksLikeMp4(body.seek(file.offset) ? body.read(qMin<qint64>(file.length, 12)) : QByteArray()))
        return refused(QStringLiteral("只支持 MP4 视频"));
    return stored(media.storeUploadFile(QStringLiteral("mp4"), bodyFile, file.offset, file.length));
}

int UploadEndpoints::put(ServerDb &db, MediaStore &media, const UploadLimits &limits, const QString &path,
                         const QString &query, const QString &bodyFile, qint64 nowSeconds)
{
    // The address is judged before the body is opened, so a bad one answers 403 whatever was sent.
    const QString target = putTarget(db, path, query, nowSeconds);
    if (target.isEmpty())
        return 403;
    QFile body(bodyFile);
    if (!body.open(QIODevice::ReadOnly))
        return 500;
    const qint64 size = body.size();
    // No form surrounds the file, so the limit applies to the body itself with no allowance: at
    // the default, exactly 524,288,000 bytes still pass.
    if (size > limits.videoBytes)
        return 413;
    if (!looksLikeMp4(body.read(12)))
        return 415;
    body.close();
    return media.storeFileAt(target, bodyFile, 0, size) ? 200 : 500;
}
