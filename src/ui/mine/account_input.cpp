/*
 * Filters typed text by the kind of field: characters the kind does not allow are dropped, and the
 * result stops at the kind's length limit. An unlisted kind takes ASCII letters and digits, up to
 * 20.
 */
#include "mine/account_input.h"

namespace {
bool letterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool allowed(QChar c, const QString &kind)
{
    if (letterOrDigit(c))
        return true;
    if (kind == QLatin1String("name"))
        return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5;
    if (kind == QLatin1String("email"))
        return QStringView(u".@!#$%&'*+/=?^_`{|}~-").contains(c);
    return false;
}
} // namespace

int AccountInput::maxLength(const QString &kind)
{
    if (kind == QLatin1String("name"))
        return 10;
    if (kind == QLatin1String("email"))
        return 30;
    if (kind == QLatin1String("code"))
        return 6;
    return 20;
}

QString AccountInput::filtered(const QString &text, const QString &kind)
{
    const int limit = maxLength(kind);
    QString out;
    for (const QChar c : text) {
        if (out.size() >= limit)
            break;
        // Dropped characters do not count towards the limit: for "code", "12-34-567" gives
        // "123456".
        if (allowed(c, kind))
            out.append(c);
    }
    return out;
}
