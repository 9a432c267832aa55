/*
 * Finds the numbers in a JSON text that were written with a point or an exponent, which the parsed
 * value may no longer show. The constructor scans the text once and makes its set of paths current
 * for the thread; during reading, PathGuards keep t_path at the value in hand and
 * currentIsFraction() looks that path up. Both paths must count from the same root: a reading that
 * starts deeper in the text needs guards for the outer steps first.
 */
#include "records/written_numbers.h"

#include <QStringList>

#include <functional>

namespace {
// Kept per thread, so readings on different threads do not mix. The set's pointer must change
// together with t_current; null means that no text is active.
thread_local const WrittenNumbers *t_current = nullptr;
thread_local QStringList t_path;
thread_local const QSet<QString> *t_currentPaths = nullptr;

struct Scanner
{
    const QByteArray &text;
    qsizetype pos = 0;
    QStringList path;
    QSet<QString> found;

    void skipSpace()
    {
        while (pos < text.size() && QChar::isSpace(uchar(text[pos])))
            ++pos;
    }
    QString readString()
    {
        // pos at the opening quote; keys are compared as written, escapes kept
        const qsizetype start = ++pos;
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string.
        while (pos < text.size() && text[pos] != '"') {
            if (text[pos] == '\\')
                ++pos;
            ++pos;
        }
        const QString s = QString::fromUtf8(text.mid(start, pos - start));
        ++pos;
        return s;
    }
    // The members or elements of an object or array, up to its closing character; each is read
    // by item, which consumes its part of the text.
    void items(char close, const std::function<void()> &item)
    {
        ++pos;
        skipSpace();
        while (pos < text.size() && text[pos] != close) {
            item();
            skipSpace();
            if (pos < text.size() && text[pos] == ',')
                ++pos;
            skipSpace();
        }
        ++pos;
    }
    void value()
    {
        skipSpace();
        if (pos >= text.size())
            return;
        const char c = text[pos];
        if (c == '{') {
            items('}', [this] {
                if (text[pos] != '"') {
                    pos = text.size(); // not JSON: stop
                    return;
                }
                const QString key = readString();
                skipSpace();
                ++pos; // ':'
                path.append(key);
                value();
                path.removeLast();
            });
        } else if (c == '[') {
            qsizetype index = 0;
            items(']', [this, &index] {
                path.append(QString::number(index++));
                value();
                path.removeLast();
            });
        } else if (c == '"') {
            readString();
        } else {
            // A number, true, false or null runs up to the next separator, which is left for
            // items() to handle.
            const qsizetype start = pos;
            while (pos < text.size() && !strchr(",}] \t\r\n", text[pos]))
                ++pos;
            const QByteArray token = text.mid(start, pos - start);
            // "true" and "false" contain an e and must be ruled out by name. An exponent marks the
            // number even when its value is whole: {"a":[1,2.0],"b":1e3} gives /a/1 and /b.
            if ((token.contains('.') || token.contains('e') || token.contains('E')) && token != "true" && token != "false")
                found.insert(QLatin1Char('/') + path.join(QLatin1Char('/')));
        }
    }
};
} // namespace

QSet<QString> WrittenNumbers::fractionPaths(const QByteArray &jsonText)
{
    Scanner scanner{jsonText};
    scanner.value();
    return scanner.found;
}

WrittenNumbers::WrittenNumbers(const QByteArray &jsonText)
    : m_paths(fractionPaths(jsonText))
    , m_previous(t_current)
{
    // The addresses of this object and its set are now in use by the thread, so it must stay in
    // place and be destroyed on the same thread, the innermost first.
    t_current = this;
    t_currentPaths = &m_paths;
}

WrittenNumbers::~WrittenNumbers()
{
    // Hands the lookup back to the enclosing text, if there is one, so that an inner reading does
    // not end the outer one's checks.
    t_current = m_previous;
    t_currentPaths = m_previous ? &m_previous->m_paths : nullptr;
}

bool WrittenNumbers::currentIsFraction()
{
    return t_currentPaths && t_currentPaths->contains(QLatin1Char('/') + t_path.join(QLatin1Char('/')));
}

WrittenNumbers::PathGuard::PathGuard(const QString &key)
{
    t_path.append(key);
}

WrittenNumbers::PathGuard::PathGuard(qsizetype index)
{
    t_path.append(QString::number(index));
}

// Removes whatever step is last, so guards must end in reverse order of their creation, as scoped
// locals do.
WrittenNumbers::PathGuard::~PathGuard()
{
    t_path.removeLast();
}
