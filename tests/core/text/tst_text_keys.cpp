/*
 * Guards the text table from two sides: it scans the source tree for txt() calls with a literal
 * key and requires a non-blank text for each, then checks that the delivered JSON holds nothing
 * but filled strings. Keys put together at run time are not seen by the scan.
 */
#include "text/text_table.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Every text key the program looks up must have a text in the delivered table.
class TestTextKeys : public QObject
{
    Q_OBJECT
private slots:
    void everyKeyInUseHasAText()
    {
        QVERIFY(TextTable::load());
        const QStringList keys = TextTable::keys();
        const QSet<QString> table(keys.begin(), keys.end());

        // The backslash before the last quote also keeps the raw string from ending early at the
        // group's closing parenthesis.
        static const QRegularExpression lookup(QStringLiteral(R"(\btxt\(\s*(?:QStringLiteral\()?"([A-Za-z0-9_]+)\")"));
        QMap<QString, QString> missing; // key -> file
        int found = 0;
        QDirIterator it(QStringLiteral(VEXA_SOURCE_DIR "/src"), {"*.cpp", "*.h", "*.qml", "*.js"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(file.readAll());
            for (auto match = lookup.globalMatch(source); match.hasNext();) {
                const QString key = match.next().captured(1);
                ++found;
                // A blank text counts as missing, just like an absent key.
                if (!table.contains(key) || TextTable::text(key).trimmed().isEmpty())
                    missing.insert(key, path);
            }
        }
        // Without this check a pattern that matches nothing would let the test pass.
        QVERIFY2(found > 0, "no text lookups found: the pattern no longer matches the code");
        QVERIFY2(missing.isEmpty(), qPrintable(QStringList(missing.keys()).join(", ")));
    }

    void tableIsFlatAndFilled()
    {
        QFile file(QStringLiteral(":/assets/file/ext.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Unreadable JSON gives an empty object, which the size check then rejects.
        const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
        QVERIFY(table.size() >= 300);
        for (auto it = table.begin(); it != table.end(); ++it) {
            QVERIFY2(it.value().isString() && !it.value().toString().trimmed().isEmpty(), qPrintable(it.key()));
        }
    }
};

QTEST_GUILESS_MAIN(TestTextKeys)
#include "tst_text_keys.moc"
