#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// A request's line and headers, parsed before any of its body is read.
struct HttpHead
{
    QByteArray method;
    QString path;  // percent-decoded
    QString query; // as sent, without "?"
    int minorVersion = 1; // HTTP/1.x
    HttpHeaders headers;  // names in lower case
    qint64 contentLength = 0;
    bool keepAlive = true;
    bool expectsContinue = false;

    // The first value of a header by its lower-case name; empty when absent.
    QByteArray header(QByteArrayView lowerName) const;
    // How many lines a header has by its lower-case name.
    qsizetype count(QByteArrayView lowerName) const;

    struct Parsed;
    // The head of text, which ends with its blank line. An error status when it is malformed.
    static Parsed parse(QByteArrayView text);
};

struct HttpHead::Parsed
{
    HttpHead head;
    int error = 0; // an HTTP status, 0 when parsed
};

// A request as a worker sees it: the body in memory, or in a file for large uploads.
struct HttpRequest
{
    HttpHead head;
    QByteArray body;
    QString bodyFile; // removed after the request; a handler may move it away first
    QString peerAddress; // the client's address, for limits kept per address
};

struct HttpResponse
{
    int status = 200;
    QByteArray contentType;
    HttpHeaders headers;
    QByteArray body;
    // A part of a file, sent from disk as the client takes it, instead of body.
    QString file;
    qint64 fileOffset = 0;
    qint64 fileLength = 0;

    static HttpResponse text(int status, const QByteArray &text);
    static HttpResponse bytes(int status, const QByteArray &contentType, const QByteArray &body);
    qint64 contentLength() const { return file.isEmpty() ? body.size() : fileLength; }
    // The status line and headers, ending with the blank line.
    QByteArray headBytes(bool keepAlive, int requestMinorVersion) const;
};

const char *httpReason(int status);
