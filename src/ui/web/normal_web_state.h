#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>

// What the web page decides in code: which addresses it shows itself and which go to the
// system, and the page's script channels.
//
// A page from the network reaches the program only through the named channels: a script put
// in before the page's own defines `openRecharge.postMessage(text)` and its siblings, which
// write a marked line to the page's console; the view hands every console line here and only a
// well-formed line naming one of the channels gets through. No object of the program is
// published into the page, so there is nothing else for it to call.
class NormalWebState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString channelScript READ channelScript CONSTANT)
public:
    explicit NormalWebState(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    static const QStringList &channelNames();
    // The script that defines the channels; it runs in the main frame when a document is made.
    static QString channelScript();

    // The route's argument, percent-decoded; malformed escapes stay as they are.
    Q_INVOKABLE static QString addressOf(const QString &routeArgument);
    // Web addresses are shown inside; everything else (mail, other programs' schemes, files) is
    // refused by the view and, when the user asked for it, handed to Utils.openURL. Frames inside
    // a page may also hold the browser's own kinds of document (blank, data, blob).
    Q_INVOKABLE static bool showsInside(const QUrl &url, bool mainFrame = true);

    // A console line of the page: a channel's message is announced and true given back; any
    // other line gives false.
    Q_INVOKABLE bool takeConsoleMessage(const QString &line);

signals:
    // Received and ignored by the page, as the channels are meant for pages that build on them.
    void channelMessage(const QString &channel, const QString &message);
};
