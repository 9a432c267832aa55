/*
 * Pins down the formats for signed request bodies, sealed answers, media text and pictures. The
 * request tests build a form body with encryptReqParams, take it apart with fieldsOf and then
 * compare it with fixed values, decrypt it or compute its signature again. Passing a timestamp
 * makes the body repeatable; without one the stamp depends on the clock and on earlier identical
 * requests. Answers are checked by handing NetworkHttp::readAnswer a result built by hand, so no
 * server is involved.
 */
#include "net/encdecrypt.h"
#include "json_text.h"
#include "net/network_http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

namespace {
QMap<QString, QString> fieldsOf(const QByteArray &body)
{
    QMap<QString, QString> out;
    for (const QByteArray &field : body.split('&')) {
        // Only the first '=' separates name and value, because base64 may end in the same sign:
        // "data=ab==" gives "ab==". Nothing is percent-decoded, as the body carries the base64
        // characters raw.
        const qsizetype eq = field.indexOf('=');
        out.insert(QString::fromLatin1(field.left(eq)), QString::fromLatin1(field.mid(eq + 1)));
    }
    return out;
}
} // namespace

class TestEncDecrypt : public QObject
{
    Q_OBJECT
private slots:
    void knownAnswer()
    {
        // The JSON has 21 bytes, which pad to 32 and give 44 base64 characters. Any change to key,
        // padding, field order or hashing shows up here, even one that encrypting and decrypting
        // would both follow and so hide.
        QCOMPARE(EncDecrypt::encryptReqParams(jsonText("{'token':'','page':1}"), 1700000000),
                 QByteArray("client=pwa&timestamp=1700000000&data=CXN0A4z4vI7Nv918GpN+b7EKnxOv4FJ9dF4E1ztvyCQ="
                            "&sign=72310c4c09d17d59ebfd7a814d703fd2"));
    }

    void padding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("cipherBytes");
        QTest::addColumn<int>("base64Chars");
        // Padding always adds at least one byte: 15 + 1 = 16, whereas a full 16 bytes need another
        // whole block and become 32.
        QTest::newRow("15 bytes fill one block") << jsonText("{'a':'1234567'}") << 16 << 24;
        QTest::newRow("16 bytes gain a whole block") << jsonText("{'a':'12345678'}") << 32 << 44;
    }
    void padding()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, cipherBytes);
        QFETCH(int, base64Chars);
        // Checks the row itself: if the JSON text changed length, the case would no longer sit on
        // the block boundary it is meant to test.
        QCOMPARE(json.size() % 16, cipherBytes == 16 ? 15 : 0);
        const QString data = fieldsOf(EncDecrypt::encryptReqParams(json, 1700000000)).value("data");
        QCOMPARE(data.size(), base64Chars);
        QCOMPARE(QByteArray::fromBase64(data.toLatin1()).size(), cipherBytes);
        // 16 bytes are five groups of three with one byte over, which base64 ends with two '='. 32
        // bytes leave two over and end with one.
        if (cipherBytes == 16)
            QVERIFY(data.endsWith("=="));
        QCOMPARE(EncDecrypt::decrypt(EncDecrypt::requestKeys(), QByteArray::fromBase64(data.toLatin1())).value(), json);
    }

    void bodyAndSignatureOrder()
    {
        const QByteArray body = EncDecrypt::encryptReqParams(jsonText("{'page':2}"), 1700000123);
        const QList<QByteArray> parts = body.split('&');
        QCOMPARE(parts.size(), 4);
        QVERIFY(parts[0] == "client=pwa");
        QVERIFY(parts[1] == "timestamp=1700000123");
        QVERIFY(parts[2].startsWith("data="));
        QVERIFY(parts[3].startsWith("sign="));

        const auto f = fieldsOf(body);
        // Signed over client, data, timestamp whatever the body's order.
        const QString salted = "client=pwa&data=" + f["data"] + "&timestamp=1700000123"
                               + QString::fromLatin1("3f9a1c7e5b2d8f4a6c0e1b9d7f3a5c2e");
        // The outer MD5 runs over the SHA-256 result as text, not over its raw digest, and yields
        // 32 characters.
        QCOMPARE(f["sign"], EncDecrypt::toMd5(EncDecrypt::toSha256(salted).toUtf8()));
        // The map is filled in yet another order and must give the same signature, so callers need
        // not sort the fields. The next line shows that one second's difference changes it.
        QCOMPARE(f["sign"], EncDecrypt::toSign({{"timestamp", f["timestamp"]}, {"data", f["data"]}, {"client", "pwa"}}));
        QVERIFY(f["sign"] != EncDecrypt::toSign("pwa", f["data"], "1700000124"));
        QCOMPARE(f["sign"].size(), 32);
    }

    void sameRequestTwiceIsNeverSignedAlike()
    {
        // The backend refuses a signature it has seen: a request repeated at once (a like taken
        // back) must leave with another stamp, while a different request keeps the clock's.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        QList<qint64> stamps;
        QSet<QString> signs;
        // The three calls normally fall within one second, so the stamps have to run ahead of the
        // clock: at second 100 they would be 100, 101 and 102.
        for (int i = 0; i < 3; ++i) {
            const auto f = fieldsOf(EncDecrypt::encryptReqParams(jsonText("{'cid':7,'repeat':'now'}")));
            stamps.append(f["timestamp"].toLongLong());
            signs.insert(f["sign"]);
        }
        QCOMPARE(signs.size(), 3);
        QVERIFY(stamps[0] >= before && stamps[0] < stamps[1] && stamps[1] < stamps[2]);
        // The third stamp is at most two seconds ahead of the clock, so 3 leaves one to spare.
        QVERIFY(stamps[2] <= QDateTime::currentSecsSinceEpoch() + 3);
        // Only the cid differs, and that is enough to make it a new request, whose stamp must not
        // be pushed ahead.
        const auto other = fieldsOf(EncDecrypt::encryptReqParams(jsonText("{'cid':8,'repeat':'now'}")));
        QVERIFY(other["timestamp"].toLongLong() <= QDateTime::currentSecsSinceEpoch());
    }

    void mediaTextRoundTrip()
    {
        // Not valid JSON on purpose: the cipher has to treat its input as plain text, including
        // characters outside ASCII.
        const QString text = QString::fromUtf8(jsonText("[{'url':'/a.jpg'},'图片 预览'] 3"));
        const QString hex = EncDecrypt::encry(text);
        QVERIFY(QRegularExpression("^[0-9a-f]+$").match(hex).hasMatch());
        // Each 16-byte block becomes 32 hex digits, so a whole number of blocks gives a multiple
        // of 32.
        QCOMPARE(hex.size() % 32, 0);
        QCOMPARE(EncDecrypt::decry(hex), text);
    }

    void decryOfGarbageGivesItsInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("empty") << QString();
        QTest::newRow("not hex") << QStringLiteral("hello, 世界");
        QTest::newRow("odd length") << QStringLiteral("abc");
        // Valid hex, but only 4 bytes, so it fails on block length. The next row is a full 16
        // bytes and gets as far as the padding check.
        QTest::newRow("hex, not a block") << QStringLiteral("deadbeef");
        QTest::newRow("hex block, bad padding") << QStringLiteral("00112233445566778899aabbccddeeff");
    }
    void decryOfGarbageGivesItsInput()
    {
        QFETCH(QString, input);
        // decry reports failure by handing its input back, so text that was never encrypted passes
        // through unchanged. decryptImage below returns an empty optional instead.
        QCOMPARE(EncDecrypt::decry(input), input);
    }

    void pictureCipher()
    {
        const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a") + QByteArray(1000, 'x');
        const QByteArray stored = EncDecrypt::encryptImage(png);
        QVERIFY(stored != png);
        QCOMPARE(EncDecrypt::decryptImage(stored).value(), png);
        // 17 bytes are not a whole number of blocks. Empty input fails as well and does not count
        // as an empty picture.
        QVERIFY(!EncDecrypt::decryptImage(png.left(17)).has_value());
        QVERIFY(!EncDecrypt::decryptImage(QByteArray()).has_value());
    }

    void answerStep_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("expected"); // empty: the request fails
        // The sealed text holds a complete answer with its own status and msg. Reading it must
        // give that inner object itself, not the object placed under data.
        const QByteArray sealed = EncDecrypt::encryptResData(jsonText("{'status':1,'msg':'好','data':{'x':1}}"));
        // The expected texts list their members alphabetically because QJsonObject writes its keys
        // sorted.
        QTest::newRow("no data member") << jsonText("{'status':1,'msg':'ok'}") << jsonText("{'msg':'ok','status':1}");
        QTest::newRow("data null") << jsonText("{'status':1,'data':null}") << jsonText("{'data':null,'status':1}");
        QTest::newRow("sealed data") << (jsonText("{'data':'") + sealed + jsonText("'}"))
                                     << jsonText("{'data':{'x':1},'msg':'好','status':1}");
        QTest::newRow("undecryptable data") << jsonText("{'data':'bm90IGNpcGhlcg=='}") << QByteArray();
        QTest::newRow("not an object") << jsonText("[1,2]") << QByteArray();
    }
    void answerStep()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, expected);
        HttpResult result;
        // Marks the transfer as successful, so that the outcome depends on the JSON alone.
        result.ok = true;
        result.status = 200;
        const QJsonDocument doc = QJsonDocument::fromJson(answer);
        // An array has to stay an array here; object() would turn it into an empty object and the
        // last row would test something else.
        result.json = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        const auto read = NetworkHttp::readAnswer(result);
        // Empty can safely stand for failure, since even an object without members is written as
        // "{}".
        if (expected.isEmpty()) {
            QVERIFY(!read.has_value());
        } else {
            QVERIFY(read.has_value());
            QCOMPARE(QJsonDocument(*read).toJson(QJsonDocument::Compact), expected);
        }
    }
};

QTEST_GUILESS_MAIN(TestEncDecrypt)
#include "tst_encdecrypt.moc"
