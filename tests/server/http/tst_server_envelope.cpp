/*
 * Starts a real server on a temporary directory, posts encrypted form bodies to it over HTTP, and
 * checks the status, the answer and the number of rows in line_reports. The tests share one server
 * and database, and Qt Test runs them in declaration order, so the accepted report comes first,
 * while the table is still empty. The last two tests check that the addresses the server hands out
 * lead back to itself.
 */
#include "awaiter.h"
#include "net/encdecrypt.h"
#include "json_text.h"
#include "net_reply.h"
#include "raw_http.h"
#include "test_http_server.h"
#include "http/vexa_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The default time is taken anew at each call. Passing another one gives a body sealed for that
// moment, which is how the stale and future rows are made.
QByteArray bodyFor(const QByteArray &json, qint64 seconds = QDateTime::currentSecsSinceEpoch())
{
    return EncDecrypt::encryptReqParams(json, seconds);
}

const QByteArray report = jsonText("{'oauth_id':'d1','token':'','list':[{'url':'http://x/api.php','code':0}]}");
} // namespace

class TestServerEnvelope : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first, before the directory holding its data is
    // removed.
    VexaServer m_server;
    QString m_url;

    int storedReports() { return m_server.db().sql().scalar("SELECT COUNT(*) FROM line_reports").toInt(); }

private slots:
    void initTestCase()
    {
        m_server.setLogging(false);
        ServerConfig config;
        config.dataDir = m_dir.path();
        // Port 0 lets the system pick a free port. The real number is known only after start(), so
        // m_url is built from the server's own config and not from this one.
        config.ports = {0};
        QVERIFY(m_server.start(config));
        m_url = m_server.config().lineUrl(m_server.config().ports[0]) + "/api/home/domainCheckReport";
    }

    void acceptsAValidEnvelope()
    {
        const HttpReply reply = httpPost(m_url, bodyFor(report));
        QCOMPARE(reply.status, 200);
        const QJsonObject outer = QJsonDocument::fromJson(reply.body).object();
        // The outer JSON is only a carrier: the status that counts is inside the encrypted part,
        // separate from the HTTP 200.
        const auto wrapper = EncDecrypt::decryptResData(outer);
        QVERIFY(wrapper.has_value());
        QCOMPARE(QJsonDocument::fromJson(wrapper->toUtf8()).object().value("status").toInt(), 1);
        QCOMPARE(storedReports(), 1);
    }

    void refusesBadEnvelopes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("message");
        const QByteArray good = bodyFor(report);
        QByteArray tampered = good;
        // A final '0' becomes '1' and anything else becomes '0', so the body always differs from
        // the good one.
        tampered[tampered.size() - 1] = tampered.endsWith('0') ? '1' : '0';
        QByteArray swappedData = good;
        // Four more base64 characters keep the length a multiple of four, so the text still
        // decodes but no longer matches its signature.
        swappedData.replace("data=", "data=AAAA");
        // Encrypted with the request keys and correctly signed, so it gets past both checks and
        // fails only when parsed as JSON.
        const QByteArray sealedGarbage = [] {
            const QByteArray data = EncDecrypt::encrypt(EncDecrypt::requestKeys(), "not json").value().toBase64();
            const QByteArray ts = QByteArray::number(QDateTime::currentSecsSinceEpoch());
            return "client=pwa&timestamp=" + ts + "&data=" + data + "&sign="
                   + EncDecrypt::toSign("pwa", QString::fromLatin1(data), QString::fromLatin1(ts)).toLatin1();
        }();
        const QByteArray undecryptable = [] {
            const QByteArray data = QByteArray(32, 'k').toBase64();
            const QByteArray ts = QByteArray::number(QDateTime::currentSecsSinceEpoch());
            // The signature covers the base64 text and the same timestamp string as the body, so
            // this row passes the signature check and fails at decryption.
            return "client=pwa&timestamp=" + ts + "&data=" + data + "&sign="
                   + EncDecrypt::toSign("pwa", QString::fromLatin1(data), QString::fromLatin1(ts)).toLatin1();
        }();
        QTest::newRow("tampered signature") << tampered << QByteArray("bad signature");
        QTest::newRow("data changed after signing") << swappedData << QByteArray("bad signature");
        QTest::newRow("old timestamp") << bodyFor(report, QDateTime::currentSecsSinceEpoch() - 3600)
                                       << QByteArray("stale or invalid timestamp");
        QTest::newRow("future timestamp") << bodyFor(report, QDateTime::currentSecsSinceEpoch() + 3600)
                                          << QByteArray("stale or invalid timestamp");
        QTest::newRow("undecryptable data") << undecryptable << QByteArray("data cannot be deciphered");
        QTest::newRow("deciphers to no JSON object") << sealedGarbage << QByteArray("data is not a JSON object");
        QTest::newRow("missing fields") << QByteArray("client=pwa&data=abc") << QByteArray("malformed body");
        QTest::newRow("empty body") << QByteArray() << QByteArray("malformed body");
    }
    void refusesBadEnvelopes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, message);
        // The accepted report is already stored, so the count is compared with its earlier value,
        // not with zero.
        const int before = storedReports();
        const HttpReply reply = httpPost(m_url, body);
        QCOMPARE(reply.status, 400);
        QVERIFY2(reply.body.startsWith(message), reply.body.constData());
        QCOMPARE(storedReports(), before);
    }

    void servesTheBackupLineFile()
    {
        const QString base = m_server.config().baseUrl(m_server.config().ports[0]);
        const HttpReply reply = httpGet(base + "/backup-line.txt");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body.trimmed(), m_server.config().lineUrl(m_server.config().ports[0]).toUtf8());
    }

    void configPointsAtThisServer()
    {
        const HttpReply reply = httpPost(m_server.config().lineUrl(m_server.config().ports[0]) + "/api/home/config",
                                         bodyFor(jsonText("{'token':''}")));
        QCOMPARE(reply.status, 200);
        const QJsonObject site = openedAnswer(reply.body)["data"].toObject()["config"].toObject();
        const QString base = m_server.config().baseUrl(m_server.config().ports[0]);
        QCOMPARE(site["lines_url"].toArray().first().toString(), m_server.config().lineUrl(m_server.config().ports[0]));
        QCOMPARE(site["github_url"].toString(), base + "/backup-line.txt");
        QVERIFY(site["img_base"].toString().startsWith(base));
        // Without a login there are no upload keys.
        QCOMPARE(site["upload_img_key"].toString(), QString());
    }
};

QTEST_GUILESS_MAIN(TestServerEnvelope)
#include "tst_server_envelope.moc"
