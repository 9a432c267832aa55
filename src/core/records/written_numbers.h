#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// Qt's JSON layer keeps a whole number written with a fraction ("1.0", "1e3") as an integer, so
// a record could not refuse it for an integer field. While a WrittenNumbers scope is alive on a
// thread, the record readers of that thread know where its JSON text wrote such numbers; they
// walk the text's structure with PathGuard.
class WrittenNumbers
{
public:
    explicit WrittenNumbers(const QByteArray &jsonText);
    ~WrittenNumbers();
    WrittenNumbers(const WrittenNumbers &) = delete;
    WrittenNumbers &operator=(const WrittenNumbers &) = delete;

    // Whether the value at the current path was written with a fraction or an exponent.
    static bool currentIsFraction();

    // Steps into an object member or an array element for as long as it lives.
    class PathGuard
    {
    public:
        explicit PathGuard(const QString &key);
        explicit PathGuard(qsizetype index);
        ~PathGuard();
        PathGuard(const PathGuard &) = delete;
        PathGuard &operator=(const PathGuard &) = delete;
    };

    // The JSON pointers ("/data/uid", "/list/0/x") of the numbers written with a fraction.
    static QSet<QString> fractionPaths(const QByteArray &jsonText);

private:
    QSet<QString> m_paths;
    const WrittenNumbers *m_previous;
};
