/*
 * Plays the alerts shown after a start against a scripted user, and checks the work done by the
 * first fetches. StartupAlerts::run receives a config, the application's own version and a set of
 * callbacks; the callbacks built by User::views answer at once, so the whole chain has finished
 * when run returns and User::seen holds its steps in order. The other tests cover comparing
 * versions, reading an invitation code from the clipboard, trimming the picture cache and storing
 * values for the next start. The cache and storage tests use real boxes in temporary folders.
 */
#include "app/first_fetches.h"
#include "json_text.h"
#include "app/startup_alerts.h"
#include "media/image_request_async.h"

#include <QFile>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Plays the part of the user in front of the alerts: answers each alert as the script says
// and writes down what was shown and done.
struct User
{
    // One line per alert or action, in the order they happened; chain() compares the whole list,
    // so a step too many fails as well as a missing one.
    QStringList seen;
    // Used up from the front. When the list is empty, the answer is "later".
    QStringList updateAnswers;  // per update alert
    // Used up from the front. When the list is empty, the pop-up is closed without a tap.
    QList<bool> popUpTaps;      // per pop-up: tap the picture (true) or close it
    // The callbacks hold a pointer to this User, so it has to outlive the run that uses them.
    StartupAlerts::Views views()
    {
        StartupAlerts::Views v;
        v.update = [this](const VersionModel &version, bool compulsory, const QStringList &tips,
                          std::function<void(const QString &)> onAction) {
            seen << QStringLiteral("update %1%2 (%3 lines)").arg(version.version, compulsory ? " compulsory" : "").arg(tips.size());
            // The step is noted before the answer is given, because the answer makes the chain go
            // on and write its next lines.
            onAction(updateAnswers.isEmpty() ? QStringLiteral("later") : updateAnswers.takeFirst());
        };
        v.activity = [this](const AlertAdsModel &advert, std::function<void(bool)> onClose) {
            seen << "pop-up " + advert.title;
            // The emptiness check comes first: takeFirst must not be called on an empty list.
            onClose(!popUpTaps.isEmpty() && popUpTaps.takeFirst());
        };
        v.announce = [this](const QStringList &lines, std::function<void()> onClose) {
            seen << "announcement " + lines.join('|');
            onClose();
        };
        v.openUrl = [this](const QString &url) { seen << "open " + url; };
        v.jump = [this](const QString &route) { seen << "jump " + route; };
        v.reportClick = [this](qint64 id, qint64 type) { seen << QStringLiteral("report %1/%2").arg(id).arg(type); };
        return v;
    }
};

// Text that does not parse becomes an empty object, so a slip in a row's JSON shows up as missing
// steps and not as a parse error.
ConfigModel config(const QByteArray &json)
{
    return ConfigModel::fromJson(QJsonDocument::fromJson(json).object()).value();
}
} // namespace

class TestStartupAlerts : public QObject
{
    Q_OBJECT
private slots:
    void versions_data()
    {
        QTest::addColumn<QString>("newest");
        QTest::addColumn<bool>("newer");
        QTest::newRow("1.4.1") << "1.4.1" << true;
        QTest::newRow("1.4.0") << "1.4.0" << false;
        QTest::newRow("1.3.9") << "1.3.9" << false;
        // The second part decides: 10 is more than 4.
        QTest::newRow("1.10.0 reads as 1100") << "1.10.0" << true;
        // Text that is not a version never counts as newer, so it cannot bring up an update alert.
        QTest::newRow("not a number") << "1.4.x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void versions()
    {
        QFETCH(QString, newest);
        QFETCH(bool, newer);
        QCOMPARE(StartupAlerts::isNewer(newest, "1.4.0"), newer);
    }

    // Versions compare part by part as numbers, a missing part counting as 0; -2 stands for
    // "not a version".
    void versionOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        // The first parts are equal, then 10 is compared with 9 as a number. Compared as text,
        // "10" would sort before "9".
        QTest::newRow("a two-digit part is newer") << "1.10.0" << "1.9.9" << 1;
        QTest::newRow("the first part decides") << "2.0.0" << "1.10.0" << 1;
        QTest::newRow("older the other way round") << "1.10.0" << "2.0.0" << -1;
        QTest::newRow("user center example") << "1.1.0" << "1.0.9" << 1;
        QTest::newRow("launch example") << "1.4.1" << "1.4.0" << 1;
        QTest::newRow("equal") << "1.4.0" << "1.4.0" << 0;
        // "1.4" is filled up to 1.4.0 and is therefore equal.
        QTest::newRow("missing part is 0") << "1.4" << "1.4.0" << 0;
        QTest::newRow("an extra part") << "1.4.0.1" << "1.4" << 1;
        // 01 and 04 have the values 1 and 4, so zeros in front change nothing.
        QTest::newRow("leading zeros") << "01.04" << "1.4" << 0;
        QTest::newRow("spaces around") << " 1.4.0 " << "1.4.0" << 0;
        // The first parts have 24 and 20 digits, more than a 64-bit integer can hold, so a
        // comparison that converts the parts to integers would fail here.
        QTest::newRow("longer than any integer") << "123456789012345678901234.0" << "99999999999999999999.9" << 1;
        QTest::newRow("single number") << "100" << "99" << 1;
        QTest::newRow("letters") << "1.4.x" << "1.4.0" << -2;
        QTest::newRow("empty") << "" << "1.4.0" << -2;
        // Every dot needs digits on both sides; an empty part is not read as 0, unlike a part that
        // is missing at the end.
        QTest::newRow("empty part") << "1..4" << "1.4" << -2;
        QTest::newRow("trailing dot") << "1.4." << "1.4" << -2;
        QTest::newRow("sign") << "-1.4" << "1.4" << -2;
        // The second version is checked as strictly as the first.
        QTest::newRow("own version not a version") << "1.4.1" << "dev" << -2;
    }
    void versionOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        const std::optional<int> got = StartupAlerts::compareVersions(a, b);
        // Real results are -1, 0 or 1, so -2 can stand for the empty optional without a clash.
        QCOMPARE(got.value_or(-2), order);
        // isNewer has to agree with compareVersions: only 1 counts, so equal, older and unreadable
        // versions all give false.
        QCOMPARE(StartupAlerts::isNewer(a, b), order == 1);
        // Swapping the two sides must flip the sign, which leaves 0 as it is.
        if (got)
            QCOMPARE(*StartupAlerts::compareVersions(b, a), -order);
    }

    void chain_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("updateAnswers");
        QTest::addColumn<QList<bool>>("taps");
        QTest::addColumn<QStringList>("expected");
        // Two pop-ups without the enclosing braces, so that rows can join them to a versionMsg.
        // The address in A has spaces around it that must be gone when it is opened; B has no
        // report keys and is reported as 0/0.
        const QByteArray two = jsonText("'pop_ads':[{'title':'A','type':'url','url_str':' https://a.example ','report_id':7,'report_type':2},"
                                        "{'title':'B','type':'router','url_str':'homecontentdetailpage??cid=123'}]");
        // Without a versionMsg the chain does not begin, even though there is a pop-up to show.
        QTest::newRow("no version message: nothing")
            << jsonText("{'pop_ads':[{'title':'A'}]}") << QStringList() << QList<bool>() << QStringList();
        // '#' separates lines: 'a#b#c' makes 3 tips, and 'x#y' makes the two announcement lines
        // that the scripted user joins with '|'.
        QTest::newRow("newer version, later, then pop-ups and announcement")
            << ("{" + jsonText("'versionMsg':{'version':'1.4.1','tips':'a#b#c','mstatus':1,'message':'x#y'},") + two + "}")
            << QStringList{"later"} << QList<bool>{false, false}
            << QStringList{"update 1.4.1 (3 lines)", "pop-up A", "pop-up B", "announcement x|y"};
        // 'must':1 makes the update compulsory, and the answer "update" opens the address in
        // 'apk'. Tips that are left out still count as one line.
        QTest::newRow("compulsory update opens the installer")
            << jsonText("{'versionMsg':{'version':'2.0.0','must':1,'apk':'https://dl.example/v2'}}")
            << QStringList{"update"} << QList<bool>() << QStringList{"update 2.0.0 compulsory (1 lines)", "open https://dl.example/v2"};
        // The announcement is switched on here but does not appear, because no pop-up came before
        // it.
        QTest::newRow("same version, no pop-ups: no announcement")
            << jsonText("{'versionMsg':{'version':'1.4.0','mstatus':1,'message':'m'}}")
            << QStringList() << QList<bool>() << QStringList();
        // A tap is reported first and then opens the address. The chain goes on with B afterwards,
        // unlike with a router pop-up.
        QTest::newRow("tapped pop-up opens its address and continues")
            << ("{" + jsonText("'versionMsg':{'version':'1.4.0','mstatus':1,'message':'m'},") + two + "}")
            << QStringList() << QList<bool>{true, false}
            << QStringList{"pop-up A", "report 7/2", "open https://a.example", "pop-up B", "announcement m"};
        QTest::newRow("router pop-up stops the chain")
            << ("{" + jsonText("'versionMsg':{'version':'1.4.0','mstatus':1,'message':'m'},") + two + "}")
            << QStringList() << QList<bool>{false, true}
            << QStringList{"pop-up A", "pop-up B", "report 0/0", "jump /homecontentdetailpage/123"};
        QTest::newRow("announcement switched off")
            << ("{" + jsonText("'versionMsg':{'version':'1.4.0','mstatus':0,'message':'m'},") + two + "}")
            << QStringList() << QList<bool>{false, false} << QStringList{"pop-up A", "pop-up B"};
    }
    void chain()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, updateAnswers);
        QFETCH(QList<bool>, taps);
        QFETCH(QStringList, expected);
        User user;
        user.updateAnswers = updateAnswers;
        user.popUpTaps = taps;
        StartupAlerts::run(config(json), "1.4.0", user.views());
        QCOMPARE(user.seen, expected);
    }

    void invitationCodes_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("code"); // empty: nothing is sent
        QTest::newRow("code") << "vexa_aff:AB12" << "AB12";
        // The code is the part between the first and the second colon; what follows is dropped.
        QTest::newRow("code and more") << "vexa_aff:AB12:x" << "AB12";
        // The prefix alone carries no code, so it must not be sent as an empty one.
        QTest::newRow("nothing after the colon") << "vexa_aff:" << "";
        QTest::newRow("other prefix") << "other:AB12" << "";
        QTest::newRow("no colon") << "vexa_affAB12" << "";
        QTest::newRow("empty") << "" << "";
    }
    void invitationCodes()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, code);
        // An absent code is compared as an empty text, which matches the empty entries of the
        // table.
        QCOMPARE(FirstFetches::invitationCode(clipboard).value_or(QString()), code);
    }

    void pictureCacheOver500MbIsTrimmed_data()
    {
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<bool>("trimmed");
        QTest::newRow("600 MB") << qint64(600) * 1000 * 1000 << true;
        QTest::newRow("400 MB") << qint64(400) * 1000 * 1000 << false;
    }
    void pictureCacheOver500MbIsTrimmed()
    {
        QFETCH(qint64, fileSize);
        QFETCH(bool, trimmed);
        QTemporaryDir dir;
        QString path;
        {
            // The inner block ends the use of the box before its file is resized from outside.
            auto box = KvBox::open(dir.path(), "vexabox_ImageCache");
            box->put("k", QByteArray("picture"));
            path = box->filePath();
        }
        {
            // A sparse file: the size without the disk space.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(fileSize));
        }
        auto box = KvBox::open(dir.path(), "vexabox_ImageCache");
        // The result says whether the cache was trimmed: true for 600 MB, false for 400 MB.
        QCOMPARE(FirstFetches::checkImageCache(*box), trimmed);
        // The picture fits within the limit: it stays, and the file gives its space back.
        QVERIFY(box->contains("k"));
        // The file shrinks from 600 MB to under 1 MB, so the unused space is really returned to
        // the disk and not just marked as free.
        if (trimmed)
            QVERIFY(box->fileSize() < 1000000);
        // The box must still accept writes through the same handle after the trimming.
        QVERIFY(box->put("after", QByteArray("still works")));
        QCOMPARE(box->bytes("after"), QByteArray("still works"));
    }

    void pictureCacheOverItsLimitKeepsTheRecentPictures()
    {
        QTemporaryDir dir;
        auto box = KvBox::open(dir.path(), "vexabox_ImageCache");
        // Three pictures of 300,000 bytes make 900,000, over the limit of 700,000 set below. Two
        // make 600,000 and leave room for the file's own overhead, so exactly one has to go:
        // "old", the one used longest ago.
        for (const char *key : {"old", "seen", "new"})
            box->put(key, QByteArray(300 * 1000, 'p'));
        box->touch("seen");
        // A smaller limit than the pictures take, as a cache kept under a larger limit before.
        ImageRequestAsync::setCacheLimit(700 * 1000);
        // The limit is shared by the whole process. The guard puts it back even when a failed
        // check leaves this function early.
        const auto restoreLimit = qScopeGuard([] { ImageRequestAsync::setCacheLimit(ImageRequestAsync::defaultCacheLimit); });
        QVERIFY(FirstFetches::checkImageCache(*box));
        QVERIFY(!box->contains("old"));
        QVERIFY(box->contains("seen") && box->contains("new"));
        QVERIFY(box->fileSize() <= 700 * 1000);
        // A second check finds the cache within its limit and trims nothing.
        QVERIFY(!FirstFetches::checkImageCache(*box));
    }

    void valuesForTheNextStart()
    {
        QTemporaryDir dir;
        auto box = KvBox::open(dir.path(), "vexabox");
        // The values are read from the nested 'config' object. Note that office_site is stored
        // under another key, office_web.
        FirstFetches::storeForNextStart(*box, config(jsonText(
            "{'config':{'lines_url':['https://a/api.php'],'github_url':'https://g/line.txt','office_site':'https://o'}}")));
        QCOMPARE(box->list("lines_url"), QStringList{"https://a/api.php"});
        QCOMPARE(box->text("github_url"), QStringLiteral("https://g/line.txt"));
        QCOMPARE(box->text("office_web"), QStringLiteral("https://o"));
        // A config without these values removes the stored ones, so the next start does not use
        // outdated addresses.
        FirstFetches::storeForNextStart(*box, config("{}"));
        QVERIFY(!box->contains("lines_url") && !box->contains("github_url") && !box->contains("office_web"));

        const AdsModel ads = AdsModel::fromJson(QJsonDocument::fromJson(
            jsonText("{'id':5,'type':2,'img_url':'https://i/a.jpg','url':'https://x'}")).object()).value();
        // The advert is reduced to four entries, and img_url is stored as image.
        QCOMPARE(FirstFetches::advertForNextStart(ads),
                 (QVariantMap{{"image", "https://i/a.jpg"}, {"url", "https://x"}, {"id", 5}, {"type", 2}}));
    }
};

QTEST_GUILESS_MAIN(TestStartupAlerts)
#include "tst_startup_alerts.moc"
