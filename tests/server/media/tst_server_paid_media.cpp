#include "api_session.h"
#include "client_fixture.h"
#include "net_reply.h"
#include "media/media_signing.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// Media of paid episodes and members-only posts open only through addresses signed for a
// while and handed to those entitled; their plain addresses, and signed ones that expired, were
// altered or belong to another file, are refused.
class TestServerPaidMedia : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    VexaServer *m_server = nullptr;
    QString m_base;

    QString text(const QString &sql, const QVariantList &params = {})
    {
        return m_server->db().sql().scalar(sql, params).toString();
    }
    QString membersOnlyPicture(int index)
    {
        return text("SELECT m.media_url FROM post_medias m JOIN posts p ON p.id = m.post_id "
                    "WHERE p.is_subscribe = 1 AND m.type = 1 ORDER BY m.id LIMIT 1 OFFSET ?1",
                    {index});
    }
    QJsonArray episodes(const ApiSession &viewer, qint64 cid)
    {
        return viewer.call("/api/contents/skits", QJsonObject{{"cid", cid}}).data.toObject()["skits"].toObject()["list"].toArray();
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_server = &m_client->startServer();
        m_base = m_server->config().primaryBase() + "/media/";
        // The demo videos, made beforehand, so that no ffmpeg is needed to serve them; each
        // holds its own address.
        const QDir cache(QDir(m_server->config().dataDir).filePath("media-cache"));
        for (const SqliteDb::Row &row : m_server->db().sql().query("SELECT path FROM media_names WHERE path LIKE 'video/%'")) {
            const QString path = row.value(0).toString();
            QFile file(cache.filePath(QString(path).replace('/', '_')));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("\0\0\0\x18" "ftypisom", 12) + path.toUtf8());
        }
    }

    void signedAddressesOpenOnlyTheirFileForAWhile_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("status");
        const QString path = membersOnlyPicture(0);
        const QString other = membersOnlyPicture(1);
        QVERIFY(!path.isEmpty() && !other.isEmpty());
        ServerDb &db = m_server->db();
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const QString good = MediaSigning::address(db, m_base, path, now);
        const QString query = good.section('?', 1);
        const qint64 expires = QRegularExpression("expires=(\\d+)").match(query).captured(1).toLongLong();
        QVERIFY(expires > now + MediaSigning::lifetimeSeconds - 1 && expires <= now + MediaSigning::lifetimeSeconds + MediaSigning::stepSeconds);
        QString tampered = good;
        tampered[tampered.size() - 1] = tampered.endsWith('0') ? '1' : '0';
        QTest::newRow("signed") << good << 200;
        QTest::newRow("plain") << m_base + path << 403;
        QTest::newRow("expired")
            << MediaSigning::address(db, m_base, path, now - MediaSigning::lifetimeSeconds - 2 * MediaSigning::stepSeconds) << 403;
        QTest::newRow("tampered signature") << tampered << 403;
        QTest::newRow("expiry pushed later") << QString(good).replace(QString::number(expires), QString::number(expires + 3600)) << 403;
        QTest::newRow("another file's signature") << m_base + other + "?" + query << 403;
        QTest::newRow("signature without expiry") << m_base + path + "?" + query.section('&', 1) << 403;
        QTest::newRow("open picture stays open") << m_base + text("SELECT cover FROM contents WHERE id = 1") << 200;
    }
    void signedAddressesOpenOnlyTheirFileForAWhile()
    {
        QFETCH(QString, address);
        QFETCH(int, status);
        QCOMPARE(httpGet(address).status, status);
    }

    // A guarded file opens under its own address and no other: the other names an attacker
    // tried for the same bytes (the clip's bare name, another tag, a size with a leading zero,
    // another spelling) are refused, and a free address of the same clip is a file of its own.
    void guardedFilesOpenUnderNoOtherName_data()
    {
        QTest::addColumn<QString>("guarded");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<int>("status");
        const QString episode = text("SELECT video FROM episodes WHERE coins > 0 AND video LIKE 'video/clip4-%' ORDER BY id LIMIT 1");
        const QString freeEpisode = text("SELECT video FROM episodes WHERE coins = 0 AND is_pre = 0 AND video LIKE 'video/clip4-%' "
                                         "ORDER BY id LIMIT 1");
        const QString cover = membersOnlyPicture(0);
        QVERIFY(!episode.isEmpty() && !freeEpisode.isEmpty() && cover.startsWith("pic/"));
        const QString size = cover.section('/', 1, 1);
        QTest::newRow("the clip's bare name") << episode << "video/clip4.mp4" << 404;
        QTest::newRow("another tag") << episode << "video/clip4-s0e0.mp4" << 404;
        QTest::newRow("in capitals") << episode << QString(episode).replace("clip", "CLIP") << 404;
        QTest::newRow("a free episode of the clip") << episode << freeEpisode << 200;
        QTest::newRow("size with a leading zero") << cover << QString(cover).replace(size, "0" + size) << 404;
        QTest::newRow("height with a leading zero") << cover << QString(cover).replace(size, size.section('x', 0, 0) + "x0" + size.section('x', 1)) << 404;
        QTest::newRow("another extension") << cover << QString(cover).replace(".jpg", ".png") << 404;
    }
    void guardedFilesOpenUnderNoOtherName()
    {
        QFETCH(QString, guarded);
        QFETCH(QString, alias);
        QFETCH(int, status);
        const HttpReply plain = httpGet(m_base + guarded);
        QCOMPARE(plain.status, 403);
        const HttpReply bought = httpGet(MediaSigning::address(m_server->db(), m_base, guarded, QDateTime::currentSecsSinceEpoch()));
        QCOMPARE(bought.status, 200);
        const HttpReply other = httpGet(m_base + alias);
        QCOMPARE(other.status, status);
        QVERIFY(other.body != bought.body);
    }

    // The plain address of an episode that costs coins is refused to everyone; the series
    // answer hands signed addresses of the episodes the viewer may watch, and only of those.
    void episodesPlayForThoseEntitled()
    {
        const qint64 cid = text("SELECT content_id FROM series ORDER BY id LIMIT 1").toLongLong();
        const QJsonArray guestList = episodes(ApiSession(*m_server), cid);
        QVERIFY(guestList.size() > 3);
        int free = 0;
        for (const QJsonValue &value : guestList) {
            const QJsonObject episode = value.toObject();
            const QString video = text("SELECT video FROM episodes WHERE id = ?1", {episode["id"].toInteger()});
            if (episode["coins"].toInt() > 0 || episode["is_pre"].toInt() == 1) {
                QCOMPARE(episode["play_url"].toString(), QString());
                QCOMPARE(httpGet(m_base + video).status, 403);
            } else {
                ++free;
                QVERIFY2(episode["play_url"].toString().contains("&sig="), qPrintable(episode["play_url"].toString()));
                QCOMPARE(httpGet(episode["play_url"].toString()).status, 200);
            }
        }
        QVERIFY(free > 0);

        // A buyer gets the address with the purchase and with every later look at the series.
        const ApiSession demo = ApiSession::demo(*m_server);
        const QJsonObject paid = guestList[3].toObject();
        QVERIFY(paid["coins"].toInt() > 0);
        const ResponseModel bought = demo.call("/api/contents/unlockEpisode", QJsonObject{{"episode_id", paid["id"]}});
        QVERIFY2(bought.ok(), qPrintable(bought.msg));
        QCOMPARE(httpGet(bought.data.toObject()["playUrl"].toString()).status, 200);
        const QString later = episodes(demo, cid)[3].toObject()["play_url"].toString();
        QCOMPARE(later.section('?', 0, 0), bought.data.toObject()["playUrl"].toString().section('?', 0, 0));
        QCOMPARE(httpGet(later).status, 200);
        // Someone else still gets nothing for it, and its plain address stays shut.
        QCOMPARE(episodes(ApiSession::registered(*m_server, "onlooker"), cid)[3].toObject()["play_url"].toString(), QString());
        QCOMPARE(httpGet(later.section('?', 0, 0)).status, 403);
    }
};

QTEST_GUILESS_MAIN(TestServerPaidMedia)
#include "tst_server_paid_media.moc"
