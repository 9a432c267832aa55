/*
 * Starts one server for the whole class and exercises, over HTTP, its pictures, uploads and
 * answers to range requests. The setup logs in once and keeps the site configuration, from which
 * the tests take the picture base, the upload addresses and the upload keys. A method ending in
 * _data fills the rows for the method of the same name, and Qt runs it after the setup, so rows
 * may query the server. Database, upload folder and picture cache are shared by the tests, so
 * checks that nothing was stored compare with the state just before, not with an empty folder.
 */
#include "api_session.h"
#include "client_fixture.h"
#include "media/picture_painter.h"
#include "net_reply.h"
#include "upload_calls.h"
#include "net/encdecrypt.h"
#include "upload/upload_endpoints.h"
#include "vexa_settings.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QHttpMultiPart>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {
// Encodes a one-colour picture in memory, to serve as a real PNG for uploads. Both sides must be
// above zero: a null image cannot be saved and the result would be an empty array, which the
// server answers as no picture at all.
QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    // The buffer writes straight into bytes without holding anything back, so bytes is complete
    // once save returns, and it must outlive the buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The explicit length of 12 is needed because the text starts with zero bytes, at which a plain C
// string would end. The literal is split before "ftyp" because f is a hex digit and would be read
// as part of the \x18 escape. With the filler the file is 12 + 2000 = 2012 bytes, the size the
// range rows are worked out from.
const QByteArray fakeMp4 = QByteArray("\0\0\0\x18" "ftypisom", 12) + QByteArray(2000, 'v');
// Filled before main runs, so no application object exists yet when videoUploaderId() is called.
// Video uploads must name this id: another one is refused even with the right key.
const QString uploaderId = videoUploaderId();
} // namespace

// Pictures are drawn, enciphered and served under the picture base; uploads are signed, capped
// and stored under names of the server's choosing.
class TestServerMedia : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Not owned here; it refers to the server started through m_client and is set once in
    // initTestCase.
    VexaServer *m_server = nullptr;
    // The "config" object as a logged-in member receives it, fetched once. A guest's copy would
    // have empty upload keys and could not sign uploads.
    QJsonObject m_site;

    QString uploadsDir() const { return QDir(m_server->config().dataDir).filePath("uploads"); }
    // Counts plain files directly in the folder. A folder that does not exist yet counts as 0, so
    // this also works before the first upload.
    int storedUploads() const { return int(QDir(uploadsDir()).entryList(QDir::Files).size()); }

private slots:
    // Runs once, before the first test and its rows. All tests then share this server, so what one
    // stores is still there for the next.
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_server = &m_client->startServer();
        // Upload keys come only with a login.
        m_site = ApiSession::registered(*m_server, "media_user").call("/api/home/config").data.toObject()["config"].toObject();
        // Qt runs no test function after a failed initTestCase, so a missing key shows up here
        // once and not as a series of refused signatures.
        QVERIFY(!m_site["upload_img_key"].toString().isEmpty());
    }

    void seededPicturesDecipherToTheirSize_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("frames");
        QTest::newRow("cover") << "pic/640x360/cover-1.jpg" << QSize(640, 360) << 1;
        QTest::newRow("portrait") << "pic/360x640/episode-1-1.jpg" << QSize(360, 640) << 1;
        QTest::newRow("avatar") << "pic/200x200/avatar-3.jpg" << QSize(200, 200) << 1;
        // The address is read from the database because only addresses the demo content names are
        // served. The query has no order, so whichever GIF advert comes back is expected to be
        // 300x400 with four frames.
        QTest::newRow("animated") << m_server->db().sql().scalar("SELECT img FROM adverts WHERE img LIKE '%.gif'").toString()
                                  << QSize(300, 400) << 4;
    }
    void seededPicturesDecipherToTheirSize()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(int, frames);
        const HttpReply reply = httpGet(m_site["img_base"].toString() + path);
        QCOMPARE(reply.status, 200);
        // Served enciphered: not a picture as it travels.
        QVERIFY(QImage::fromData(reply.body).isNull());
        const auto plain = EncDecrypt::decryptImage(reply.body);
        // Must come before the value is used below: a failed QVERIFY leaves the method, so an
        // empty optional is never dereferenced.
        QVERIFY(plain.has_value());
        QBuffer buffer;
        // The buffer is left closed; QImageReader opens its device for reading by itself.
        buffer.setData(*plain);
        QImageReader reader(&buffer);
        QCOMPARE(reader.size(), size);
        // For formats without animation the reader reports 0 images, which counts as one frame
        // here: a JPEG gives 0 and is compared as 1, the GIF gives 4 and stays 4.
        QCOMPARE(reader.imageCount() > 0 ? reader.imageCount() : 1, frames);
        // Drawn from the address alone: asking again gives the same bytes.
        QCOMPARE(httpGet(m_site["img_base"].toString() + path).body, reply.body);
    }

    // Only the addresses the demo content gives, in exactly its spelling, are served; nothing
    // is drawn or kept for any other.
    void onlyKnownAddressesAreServed_data()
    {
        // Paths here start at /media/ and go after the server's primary base, not after img_base.
        // Several rows are near misses of an address that is served, pic/640x360/cover-1.jpg, with
        // one detail changed: the name, the extension or a leading zero in the width.
        QTest::addColumn<QString>("path");
        QTest::newRow("parent folders") << "/media/pic/640x360/../../../vexa-server.sqlite";
        QTest::newRow("encoded parent folders") << "/media/upload/..%2F..%2Fvexa-server.sqlite";
        QTest::newRow("database by name") << "/media/vexa-server.sqlite";
        QTest::newRow("too large") << "/media/pic/9000x9000/big.jpg";
        QTest::newRow("size the demo never uses") << "/media/pic/1999x1999/big.jpg";
        QTest::newRow("animated at a size the demo never uses") << "/media/pic/1200x1280/big.gif";
        QTest::newRow("known sizes swapped") << "/media/pic/32x96/badge.jpg";
        QTest::newRow("unknown extension") << "/media/pic/100x100/x.bmp";
        QTest::newRow("unknown clip") << "/media/video/clip9.mp4";
        QTest::newRow("name the demo never gives") << "/media/pic/640x360/never-named.jpg";
        QTest::newRow("size with a leading zero") << "/media/pic/0640x360/cover-1.jpg";
        QTest::newRow("given name under another extension") << "/media/pic/640x360/cover-1.png";
        QTest::newRow("clip under a tag the demo never gives") << "/media/video/clip1-never.mp4";
        QTest::newRow("clip the demo gives only under tags") << "/media/video/clip4.mp4";
        // The name has the form the server gives to uploads, 32 hex digits and an extension, so
        // this row is about a missing file and not about a malformed name.
        QTest::newRow("missing upload") << "/media/upload/0123456789abcdef0123456789abcdef.png";
        QTest::newRow("demo account file") << "/media/demo-account.txt";
    }
    void onlyKnownAddressesAreServed()
    {
        QFETCH(QString, path);
        const QDir cache(QDir(m_server->config().dataDir).filePath("media-cache"));
        // Other tests may already have filled the cache, so the list is taken before the request
        // and compared afterwards. entryList sorts by name, so equal contents give equal lists.
        const QStringList kept = cache.entryList(QDir::Files);
        QCOMPARE(httpGet(m_server->config().primaryBase() + path).status, 404);
        QCOMPARE(cache.entryList(QDir::Files), kept);
    }

    // Every picture the demo content names is one of the sizes the server draws, and is among
    // the addresses the server serves.
    void demoPicturesAreAllDrawn()
    {
        SqliteDb &sql = m_server->db().sql();
        // Groups 1 and 2 are width and height, and the whole match is the path as media_names
        // holds it: pic/640x360/cover-1.jpg gives 640, 360 and that same text.
        const QRegularExpression address("pic/(\\d+)x(\\d+)/[a-z0-9-]+\\.(jpg|png|gif)");
        int found = 0;
        // Walks the schema instead of a fixed list, so a table or column added later is covered
        // without changing this test. SQLite's own tables are left out.
        for (const SqliteDb::Row &table : sql.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")) {
            for (const SqliteDb::Row &column : sql.query(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table[0].toString()))) {
                // Table and column names cannot be bound as parameters, so they are put into the
                // text; they come from the schema itself. The percent signs around pic/ survive
                // arg() because no digit follows them.
                const QString where = QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE '%pic/%'").arg(column[0].toString(), table[0].toString());
                for (const SqliteDb::Row &value : sql.query(where)) {
                    // One value can hold several addresses, for instance inside a longer text, so
                    // every match is checked and not just the first.
                    for (const QRegularExpressionMatch &m : address.globalMatch(value[0].toString())) {
                        ++found;
                        // Hides the outer where, which holds the SQL; this one is the place shown
                        // on failure, as table.column: address.
                        const QString where = table[0].toString() + "." + column[0].toString() + ": " + m.captured(0);
                        QVERIFY2(PicturePainter::drawsSize(m.captured(1).toInt(), m.captured(2).toInt()), qPrintable(where));
                        // Exactly one row is required, so an address listed twice fails just like
                        // one that is absent.
                        QVERIFY2(sql.scalar("SELECT COUNT(*) FROM media_names WHERE path = ?1", {m.captured(0)}).toInt() == 1,
                                 qPrintable(where));
                    }
                }
            }
        }
        // Without this floor the loops would pass when nothing matched at all. Each occurrence
        // counts, repeated addresses and the rows of media_names included.
        QVERIFY(found > 1000);
    }

    // Every advert the demo places has a picture the server answers (a name the picture
    // addresses refuse would leave an empty frame on the page that shows it).
    void advertPicturesAreServed()
    {
        const auto rows = m_server->db().sql().query("SELECT DISTINCT img FROM adverts");
        // Keeps the loop below from passing on a nearly empty table.
        QVERIFY(rows.size() > 10);
        for (const SqliteDb::Row &row : rows)
            QVERIFY2(httpGet(m_site["img_base"].toString() + row[0].toString()).status == 200, qPrintable(row[0].toString()));
    }

    void uploadKeysNeedALogin()
    {
        // The member gets the keys exactly as they stand in the settings; any shortening, as
        // effectiveKey does, is not applied to what is sent.
        QCOMPARE(m_site["upload_img_key"].toString(), m_server->db().setting("upload_img_key"));
        QCOMPARE(m_site["upload_mp4_key"].toString(), m_server->db().setting("upload_mp4_key"));
        // The configuration is kept between requests: guests and members asking in turn, on
        // whichever workers, each get their own keys, never the other's.
        const ApiSession member = ApiSession::registered(*m_server, "keys_user");
        // Guest and member alternate for eight requests in all, so a kept answer for one kind is
        // followed by a request of the other kind.
        for (int round = 0; round < 4; ++round) {
            const QJsonObject guest = ApiSession(*m_server).call("/api/home/config").data.toObject()["config"].toObject();
            QCOMPARE(guest["upload_img_key"].toString(), QString());
            QCOMPARE(guest["upload_mp4_key"].toString(), QString());
            // Only the keys are withheld from a guest; the upload address is still given.
            QVERIFY(!guest["img_upload_url"].toString().isEmpty());
            const QJsonObject site = member.call("/api/home/config").data.toObject()["config"].toObject();
            // m_site belongs to a different member, so this also shows that the keys are the same
            // for all members and not made for each.
            QCOMPARE(site["upload_img_key"].toString(), m_site["upload_img_key"].toString());
            QCOMPARE(site["upload_mp4_key"].toString(), m_site["upload_mp4_key"].toString());
        }
    }

    // The client signs an upload over the moment it starts it: an old signature is refused.
    void oldUploadSignaturesAreRefused_data()
    {
        // Code 1 means accepted, 0 refused. Ages keep 60 seconds away from each limit, so the time
        // the request itself takes cannot tip a row to the other side. Zero is written as
        // qint64(0) because QtTest checks the type of each cell against its column.
        QTest::addColumn<bool>("video");
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<int>("code");
        QTest::newRow("fresh picture") << false << qint64(0) << 1;
        QTest::newRow("picture signed a while ago") << false << UploadEndpoints::pictureSignatureSeconds - 60 << 1;
        QTest::newRow("old picture signature") << false << UploadEndpoints::pictureSignatureSeconds + 60 << 0;
        // A negative age puts the signing moment ahead of now: here by the allowed clock skew plus
        // 60 seconds.
        QTest::newRow("picture signed in the future") << false << -UploadEndpoints::clockSkewSeconds - 60 << 0;
        QTest::newRow("fresh video") << true << qint64(0) << 1;
        QTest::newRow("video signed a while ago") << true << UploadEndpoints::videoSignatureSeconds - 60 << 1;
        QTest::newRow("old video signature") << true << UploadEndpoints::videoSignatureSeconds + 60 << 0;
        QTest::newRow("video signed in the future") << true << -UploadEndpoints::clockSkewSeconds - 60 << 0;
    }
    void oldUploadSignaturesAreRefused()
    {
        QFETCH(bool, video);
        QFETCH(qint64, ageSeconds);
        QFETCH(int, code);
        // The signing moment is in milliseconds while ages are in seconds, so an age of 60 signs
        // 60000 ms back.
        const qint64 signedAt = QDateTime::currentMSecsSinceEpoch() - ageSeconds * 1000;
        const HttpReply reply = video ? uploadVideo(m_site["mp4_upload_url"].toString(), m_site["upload_mp4_key"].toString(),
                                                    fakeMp4, uploaderId, signedAt)
                                      : uploadPicture(m_site["img_upload_url"].toString(), m_site["upload_img_key"].toString(),
                                                      pngOf(20, 20), "a.png", false, signedAt);
        const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
        QCOMPARE(answer["code"].toInt(), code);
        // The text tells an expired signature from a wrong one, which also answers code 0.
        // Signatures from the future get this same expiry message.
        if (code == 0)
            QCOMPARE(answer["msg"].toString(), QString("签名已过期，请重新上传"));
    }

    void pictureUploadStoresAndServesEnciphered()
    {
        const QByteArray png = pngOf(64, 48);
        // The client's file name carries parent folders, a space and a capital extension, to show
        // that none of it reaches the stored name.
        const HttpReply reply = uploadPicture(m_site["img_upload_url"].toString(), m_site["upload_img_key"].toString(), png,
                                              "../../Evil Name.PNG");
        QCOMPARE(reply.status, 200);
        const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
        QCOMPARE(answer["code"].toInt(), 1);
        const QString path = answer["msg"].toString();
        // On success msg is the stored path, not a message. Only the kind of the file survives, in
        // lower case; the rest is 32 hex digits.
        QVERIFY2(QRegularExpression("^upload/[0-9a-f]{32}\\.png$").match(path).hasMatch(), qPrintable(path));
        const HttpReply served = httpGet(m_site["img_base"].toString() + path);
        QCOMPARE(served.status, 200);
        // Deciphering gives back the very bytes sent, so the upload is not re-encoded. If it
        // fails, the empty fallback shows as a mismatch.
        QCOMPARE(EncDecrypt::decryptImage(served.body).value_or(QByteArray()), png);
        // The uploaded path becomes the avatar.
        const ApiSession user = ApiSession::registered(*m_server, "avatar_owner");
        QVERIFY(user.call("/api/user/updateUserInfo", QJsonObject{{"nickname", ""}, {"thumb", path}, {"intro", ""}}).ok());
        // The update takes the relative path, while userInfo answers with the full address under
        // the picture base.
        QCOMPARE(user.call("/api/user/userInfo").data.toObject()["thumb"].toString(), m_site["img_base"].toString() + path);
    }

    void refusedUploadsStoreNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("tamper");
        QTest::addColumn<QString>("message");
        // The picture itself is good, so the altered signature is the one reason to refuse it.
        QTest::newRow("bad signature") << pngOf(10, 10) << true << "签名错误";
        // Signed correctly and sent as a.png, so the content decides and not the name.
        QTest::newRow("not a picture") << QByteArray("#!/bin/sh\nrm -rf /\n") << false << "不支持的图片格式";
        // One byte over the limit, the smallest size that must be refused. The bytes are no
        // picture either, yet the answer speaks of the size, so the size is checked before the
        // format.
        QTest::newRow("over the cap") << QByteArray(UploadLimits::defaultPictureBytes + 1, 'x') << false << "图片不能超过 1000KB";
        QTest::newRow("empty file") << QByteArray() << false << "没有收到图片";
    }
    void refusedUploadsStoreNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, tamper);
        QFETCH(QString, message);
        // Earlier tests leave uploads behind, so the count is taken relative to this moment.
        const int before = storedUploads();
        const HttpReply reply = uploadPicture(m_site["img_upload_url"].toString(), m_site["upload_img_key"].toString(), file,
                                              "a.png", tamper);
        const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
        QCOMPARE(answer["code"].toInt(), 0);
        QCOMPARE(answer["msg"].toString(), message);
        QCOMPARE(storedUploads(), before);
    }

    void effectiveKeyDropsTheFirstHead_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("effective");
        // Only the first "head" is cut out, wherever it stands: in "abheadc" it starts at position
        // 2, and removing four letters leaves "abc". "headxhead" keeps its second one and becomes
        // "xhead".
        QTest::newRow("at the start") << "headabc" << "abc";
        QTest::newRow("in the middle") << "abheadc" << "abc";
        QTest::newRow("at the end") << "abchead" << "abc";
        QTest::newRow("only the first") << "headxhead" << "xhead";
        QTest::newRow("none") << "abc" << "abc";
    }
    void effectiveKeyDropsTheFirstHead()
    {
        QFETCH(QString, key);
        QFETCH(QString, effective);
        QCOMPARE(UploadEndpoints::effectiveKey(key), effective);
    }

    void videoUploadChecksItsSignature()
    {
        const QString url = m_site["mp4_upload_url"].toString();
        const QString key = m_site["upload_mp4_key"].toString();
        const int before = storedUploads();
        // Three refusals, each with one thing wrong: the key, then the uploader id under the right
        // key, then the content under a valid signature.
        QCOMPARE(QJsonDocument::fromJson(uploadVideo(url, key + "x", fakeMp4, uploaderId).body).object()["code"].toInt(), 0);
        QCOMPARE(QJsonDocument::fromJson(uploadVideo(url, key, fakeMp4, "someone-else").body).object()["code"].toInt(), 0);
        QCOMPARE(QJsonDocument::fromJson(uploadVideo(url, key, "not a video at all", uploaderId).body).object()["code"].toInt(), 0);
        // Checked before the accepted upload below, which adds a file of its own.
        QCOMPARE(storedUploads(), before);
        const QJsonObject answer = QJsonDocument::fromJson(uploadVideo(url, key, fakeMp4, uploaderId).body).object();
        QCOMPARE(answer["code"].toInt(), 1);
        // Videos are served as they were sent, without the enciphering pictures get, so the body
        // is compared directly.
        QCOMPARE(httpGet(m_site["img_base"].toString() + answer["msg"].toString()).body, fakeMp4);
    }

    void presignedPutNeedsItsSignedAddress()
    {
        const ApiSession user = ApiSession::registered(*m_server, "uploader");
        const QJsonObject target = user.call("/api/home/r2upload_info").data.toObject();
        const QString url = target["uploadUrl"].toString();
        QVERIFY(url.contains(target["UploadName"].toString()));
        const int before = storedUploads();
        // Everything from the question mark on is cut off, leaving the address without its
        // signature and expiry.
        QCOMPARE(putVideo(url.section('?', 0, 0), fakeMp4).status, 403);
        // Each altered address is made from a copy, because replace changes the string in place
        // and url is needed intact further down.
        QCOMPARE(putVideo(QString(url).replace("sig=", "sig=0"), fakeMp4).status, 403);
        // The signature stays as issued and only the name differs, so an address given for one
        // file cannot be used to write another.
        QCOMPARE(putVideo(QString(url).replace(target["UploadName"].toString(), "0123456789abcdef0123456789abcdef.mp4"), fakeMp4).status, 403);
        const QString expired = QString(url).replace(QRegularExpression("expires=\\d+"), "expires=1000");
        QCOMPARE(putVideo(expired, fakeMp4).status, 403);
        // The address is valid here, so the refusal is about the content, hence 415 and not 403.
        // The same address is accepted two steps later: a refused body does not use it up.
        QCOMPARE(putVideo(url, "plain text").status, 415);
        QCOMPARE(storedUploads(), before);
        QCOMPARE(putVideo(url, fakeMp4).status, 200);
        // publicUrl was handed out together with the upload address, before the file existed, and
        // leads to it once the PUT has succeeded.
        QCOMPARE(httpGet(target["publicUrl"].toString()).body, fakeMp4);
        // Guests get no upload address.
        QCOMPARE(ApiSession(*m_server).call("/api/home/r2upload_info").msg, QString("token无效"));
    }

    // The player seeks by asking for parts of a file.
    void partsOfAFileAreServed_data()
    {
        // first and last are inclusive positions and are compared only for status 206. With 2012
        // bytes the open end covers 100 to 2011, and the suffix of 10 covers 2002 to 2011.
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        const qint64 size = fakeMp4.size();
        QTest::newRow("start") << QByteArray("bytes=0-99") << 206 << qint64(0) << qint64(99);
        QTest::newRow("open end") << QByteArray("bytes=100-") << 206 << qint64(100) << size - 1;
        QTest::newRow("suffix") << QByteArray("bytes=-10") << 206 << size - 10 << size - 1;
        QTest::newRow("past the end clipped") << QByteArray("bytes=10-999999") << 206 << qint64(10) << size - 1;
        QTest::newRow("unit in capitals") << QByteArray("BYTES=0-9") << 206 << qint64(0) << qint64(9);
        QTest::newRow("unit in mixed case") << QByteArray("Bytes=-5") << 206 << size - 5 << size - 1;
        QTest::newRow("one byte") << QByteArray("bytes=7-7") << 206 << qint64(7) << qint64(7);
        // No byte can be served from here or from an empty suffix, so the answer is 416; 0 and -1
        // merely fill the columns.
        QTest::newRow("beyond the file") << QByteArray("bytes=999999-") << 416 << qint64(0) << qint64(-1);
        QTest::newRow("empty suffix") << QByteArray("bytes=-0") << 416 << qint64(0) << qint64(-1);
        // Ignored as the standard says: the whole file.
        QTest::newRow("backwards") << QByteArray("bytes=50-10") << 200 << qint64(0) << size - 1;
        QTest::newRow("several ranges") << QByteArray("bytes=0-1,5-6") << 200 << qint64(0) << size - 1;
        QTest::newRow("unknown unit") << QByteArray("lines=0-1") << 200 << qint64(0) << size - 1;
        QTest::newRow("not a number") << QByteArray("bytes=a-b") << 200 << qint64(0) << size - 1;
    }
    void partsOfAFileAreServed()
    {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        const QJsonObject stored = QJsonDocument::fromJson(
            uploadVideo(m_site["mp4_upload_url"].toString(), m_site["upload_mp4_key"].toString(), fakeMp4, uploaderId).body).object();
        // The request is built by hand because it needs a Range header and the answer's
        // Content-Range, beyond the status and body that the other tests read.
        QNetworkRequest request{QUrl(m_site["img_base"].toString() + stored["msg"].toString())};
        request.setRawHeader("Range", range);
        QNetworkReply *reply = testNetwork().get(request);
        // The header is read before the reply is handed to finishReply. Waiting runs the event
        // loop, without which the network reply would make no progress.
        const QByteArray contentRange = [&] {
            // A reply that never finishes reads as status 0 below.
            static_cast<void>(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000));
            return reply->rawHeader("Content-Range");
        }();
        const HttpReply answer = finishReply(reply);
        QCOMPARE(answer.status, status);
        if (status == 206) {
            // Both ends are included, so the length is last - first + 1: bytes=7-7 gives one byte.
            QCOMPARE(answer.body, fakeMp4.mid(first, last - first + 1));
            // The number after the slash is the size of the whole file, not of the part:
            // bytes=100- gives "bytes 100-2011/2012".
            QCOMPARE(contentRange, QStringLiteral("bytes %1-%2/%3").arg(first).arg(last).arg(fakeMp4.size()).toLatin1());
        } else if (status == 416) {
            QCOMPARE(contentRange, QStringLiteral("bytes */%1").arg(fakeMp4.size()).toLatin1());
        } else {
            QCOMPARE(answer.body, fakeMp4);
            // A range header here would make the client take the whole file for a part of it.
            QVERIFY(contentRange.isEmpty());
        }
    }

    void demoVideosAreMadeWhenFfmpegIsThere()
    {
        if (QStandardPaths::findExecutable("ffmpeg").isEmpty())
            QSKIP("ffmpeg is not installed; demo videos are then absent");
        const HttpReply reply = httpGet(m_site["img_base"].toString() + "video/clip2.mp4");
        QCOMPARE(reply.status, 200);
        // An MP4 file opens with a four-byte length and then the box type, so positions 4 to 7
        // must read "ftyp". This also shows the clip travels unenciphered.
        QCOMPARE(reply.body.mid(4, 4), QByteArray("ftyp"));
        QVERIFY(reply.body.size() > 10000);
        // Another address of the same clip is a file of its own: one of them may be sold while
        // the other is free.
        const QString sameClip = m_server->db().sql().scalar("SELECT m.media_url FROM post_medias m JOIN posts p ON p.id = m.post_id "
                                                             "WHERE p.is_subscribe = 0 AND m.media_url LIKE 'video/clip2-%' "
                                                             "ORDER BY m.id LIMIT 1").toString();
        // With no such post the address would be empty and the request below would go to the bare
        // picture base.
        QVERIFY(!sameClip.isEmpty());
        const HttpReply other = httpGet(m_site["img_base"].toString() + sameClip);
        QCOMPARE(other.status, 200);
        QCOMPARE(other.body.mid(4, 4), QByteArray("ftyp"));
        QVERIFY(other.body != reply.body);
    }

    // Two fresh databases hold the same demo content.
    void demoContentIsDeterministic()
    {
        // A second fixture with its own server and database, running beside the shared one and
        // gone when this method returns.
        ClientFixture second;
        VexaServer &other = second.startServer();
        // The inner query fixes the order before the titles are joined, so one comparison covers
        // their number, order and text.
        const QString query = "SELECT group_concat(title, '|') FROM (SELECT title FROM contents ORDER BY id)";
        QCOMPARE(other.db().sql().scalar(query).toString(), m_server->db().sql().scalar(query).toString());
        const QString comments = "SELECT group_concat(text, '|') FROM (SELECT text FROM content_comments ORDER BY id)";
        QCOMPARE(other.db().sql().scalar(comments).toString(), m_server->db().sql().scalar(comments).toString());
        // Per database: the demo password and the upload keys.
        QVERIFY(other.db().setting("upload_img_key") != m_server->db().setting("upload_img_key"));
    }
};

// When Qt GUI is linked this macro creates a GUI application object, so the run needs a platform
// plugin; on a machine without a display, QT_QPA_PLATFORM=offscreen serves.
QTEST_MAIN(TestServerMedia)
#include "tst_server_media.moc"
