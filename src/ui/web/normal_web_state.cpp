#include "web/normal_web_state.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cctype>

namespace {
// Starts every channel line; a page's own console output does not look like it.
const QString channelMark = QStringLiteral("\u0001vexa-channel\u0001");

// A value written as a script literal.
QString scriptLiteral(const QJsonValue &value)
{
    const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}
} // namespace

const QStringList &NormalWebState::channelNames()
{
    static const QStringList names = {QStringLiteral("openRecharge"), QStringLiteral("openVip"), QStringLiteral("toInvite")};
    return names;
}

QString NormalWebState::channelScript()
{
    // console.debug and JSON.stringify are taken before the page's scripts run, so a page that
    // replaces them later does not cut its channels off. The channels cannot be overwritten.
    static const QString script = QStringLiteral(R"JS((() => {
    const send = console.debug.bind(console);
    const stringify = JSON.stringify;
    for (const name of %1) {
        const channel = Object.freeze({
            postMessage: (message) => send(%2 + stringify([name, String(message)]))
        });
        Object.defineProperty(window, name, { value: channel, enumerable: true });
    }
})();)JS")
                                      .arg(scriptLiteral(QJsonArray::fromStringList(channelNames())), scriptLiteral(channelMark));
    return script;
}

QString NormalWebState::addressOf(const QString &routeArgument)
{
    // By hand, because Qt's decoder turns a "%" without two hex digits into garbage.
    const QByteArray in = routeArgument.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const bool escape = in.at(i) == '%' && i + 2 < in.size() && isxdigit(uchar(in.at(i + 1)))
                            && isxdigit(uchar(in.at(i + 2)));
        if (escape) {
            out.append(char(in.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
        } else {
            out.append(in.at(i));
        }
    }
    return QString::fromUtf8(out).trimmed();
}

bool NormalWebState::showsInside(const QUrl &url, bool mainFrame)
{
    static const QStringList web = {QStringLiteral("http"), QStringLiteral("https")};
    static const QStringList frames = {QStringLiteral("about"), QStringLiteral("data"), QStringLiteral("blob")};
    const QString scheme = url.scheme().toLower();
    if (web.contains(scheme))
        return !url.host().isEmpty();
    return !mainFrame && frames.contains(scheme);
}

bool NormalWebState::takeConsoleMessage(const QString &line)
{
    if (!line.startsWith(channelMark))
        return false;
    const QJsonArray parts = QJsonDocument::fromJson(line.mid(channelMark.size()).toUtf8()).array();
    if (parts.size() != 2 || !parts.at(0).isString() || !parts.at(1).isString())
        return false;
    const QString channel = parts.at(0).toString();
    if (!channelNames().contains(channel))
        return false;
    emit channelMessage(channel, parts.at(1).toString());
    return true;
}
