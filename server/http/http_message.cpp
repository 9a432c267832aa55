/*
 * Turns the bytes of a request head into an HttpHead, and an HttpResponse into the status line and
 * headers that precede its body. Parsing runs in one pass and stops at the first violation with an
 * HTTP status. Header lines are collected first; the rules on framing, host and connection reuse
 * then query the finished list. Nothing here does I/O or keeps state between calls.
 */
#include "http/http_message.h"

#include <QUrl>

#include <algorithm>

namespace {
bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    // The loop alone would accept an empty text.
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

// Whether a comma-separated header value lists token, in any case.
bool listsToken(QByteArrayView value, QByteArrayView token)
{
    // Items are compared whole after trimming: "Keep-Alive, Close" lists close, while "closed"
    // does not.
    for (const QByteArray &item : value.toByteArray().split(',')) {
        if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
} // namespace

QByteArray HttpHead::header(QByteArrayView lowerName) const
{
    // An exact comparison is enough because parse() stores names in lower case; a mixed-case
    // argument would never match.
    for (const auto &field : headers) {
        if (field.first == lowerName)
            return field.second;
    }
    return {};
}

qsizetype HttpHead::count(QByteArrayView lowerName) const
{
    return std::count_if(headers.begin(), headers.end(), [lowerName](const auto &field) { return field.first == lowerName; });
}

HttpHead::Parsed HttpHead::parse(QByteArrayView text)
{
    Parsed out;
    HttpHead &head = out.head;
    // A failure returns the head as far as it was filled, so error must be checked before any
    // field is used.
    const auto fail = [&out](int status) {
        out.error = status;
        return out;
    };
    qsizetype lineEnd = text.indexOf("\r\n");
    if (lineEnd <= 0)
        return fail(400);

    // method SP request-target SP HTTP-version
    const QByteArrayView line = text.first(lineEnd);
    // In "GET /a HTTP/1.1" the spaces are at 3 and 6, which leaves a target of 2 bytes. Any extra
    // space ends up inside the target and is refused below.
    const qsizetype firstSpace = line.indexOf(' ');
    const qsizetype lastSpace = line.lastIndexOf(' ');
    if (firstSpace <= 0 || lastSpace <= firstSpace + 1)
        return fail(400);
    head.method = line.first(firstSpace).toByteArray();
    const QByteArrayView target = line.sliced(firstSpace + 1, lastSpace - firstSpace - 1);
    const QByteArrayView version = line.sliced(lastSpace + 1);
    if (!isToken(head.method) || target.contains(' '))
        return fail(400);
    // The size is checked before indexing: in "HTTP/1.1" the digits sit at 5 and 7. A malformed
    // version gets 400, a well-formed but unsupported one such as HTTP/2.0 gets 505.
    if (!version.startsWith("HTTP/") || version.size() != 8 || version[6] != '.')
        return fail(400);
    if (version[5] != '1')
        return fail(505);
    if (version[7] != '0' && version[7] != '1')
        return fail(505);
    head.minorVersion = version[7] - '0';
    // Origin and absolute targets pass; the "*" and host:port forms do not.
    if (!target.startsWith('/') && !target.startsWith("http://") && !target.startsWith("https://"))
        return fail(400);
    const QUrl url = QUrl::fromEncoded(target.toByteArray());
    if (!url.isValid())
        return fail(400);
    head.path = url.path();
    // Cut from the raw target so that escapes survive: "/a?x=%41#b" gives "x=%41".
    const qsizetype question = target.indexOf('?');
    if (question >= 0) {
        const QByteArrayView afterQuestion = target.sliced(question + 1);
        const qsizetype hash = afterQuestion.indexOf('#');
        head.query = QString::fromLatin1(hash >= 0 ? afterQuestion.first(hash) : afterQuestion);
    }

    bool hasLength = false;
    qsizetype pos = lineEnd + 2;
    while (pos < text.size()) {
        lineEnd = text.indexOf("\r\n", pos);
        if (lineEnd < 0)
            return fail(400);
        if (lineEnd == pos)
            break; // the blank line
        const QByteArrayView field = text.sliced(pos, lineEnd - pos);
        pos = lineEnd + 2;
        const qsizetype colon = field.indexOf(':');
        // No folded lines, no space before the colon, no bare line feeds.
        if (colon <= 0 || !isToken(field.first(colon)) || field.contains('\n') || field.contains('\r'))
            return fail(400);
        const QByteArray name = field.first(colon).toByteArray().toLower();
        const QByteArray value = field.sliced(colon + 1).toByteArray().trimmed();
        if (name == "content-length") {
            bool ok = false;
            const qint64 length = value.toLongLong(&ok);
            // toLongLong() also takes a sign, so digits are checked separately. Eighteen digits
            // always fit a qint64.
            const bool digitsOnly = !value.isEmpty() && value.size() <= 18
                                    && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
            // Repeated equal lengths pass, differing ones fail. The flag is needed because 0 is a
            // valid first length: 0 followed by 5 must still conflict.
            if (!ok || !digitsOnly || (hasLength && length != head.contentLength))
                return fail(400);
            head.contentLength = length;
            hasLength = true;
        }
        // Duplicates stay in order, which lets count() see repeats that header() hides.
        head.headers.append({name, value});
    }
    // Bodies come with their length; chunked bodies are not taken. Any Transfer-Encoding line,
    // even an empty one, refuses the request: a peer in front of this server may frame the body
    // by a line this server would skip, and a request hidden in that body would be answered.
    if (head.count("transfer-encoding") > 0)
        return fail(411);
    // An HTTP/1.1 request names its host exactly once (RFC 9112, 3.2).
    if (head.minorVersion == 1 && head.count("host") != 1)
        return fail(400);
    const QByteArray connection = head.header("connection");
    // HTTP/1.1 connections persist unless told to close; HTTP/1.0 ones close unless asked to stay.
    head.keepAlive = head.minorVersion == 1 ? !listsToken(connection, "close") : listsToken(connection, "keep-alive");
    head.expectsContinue = head.header("expect").compare("100-continue", Qt::CaseInsensitive) == 0;
    return out;
}

HttpResponse HttpResponse::text(int status, const QByteArray &text)
{
    return bytes(status, QByteArrayLiteral("text/plain; charset=utf-8"), text);
}

HttpResponse HttpResponse::bytes(int status, const QByteArray &contentType, const QByteArray &body)
{
    // file stays empty, so contentLength() measures the body.
    HttpResponse response;
    response.status = status;
    response.contentType = contentType;
    response.body = body;
    return response;
}

QByteArray HttpResponse::headBytes(bool keepAlive, int requestMinorVersion) const
{
    QByteArray out;
    out.reserve(160);
    out += "HTTP/1.1 " + QByteArray::number(status) + ' ' + httpReason(status) + "\r\n";
    if (!contentType.isEmpty())
        out += "Content-Type: " + contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(contentLength()) + "\r\n";
    // Names and values go out unchanged, so they must hold no line breaks and not repeat the lines
    // written above.
    for (const auto &field : headers)
        out += field.first + ": " + field.second + "\r\n";
    // An HTTP/1.1 client assumes the connection stays open; an HTTP/1.0 client has to be told.
    if (!keepAlive)
        out += "Connection: close\r\n";
    else if (requestMinorVersion == 0)
        out += "Connection: keep-alive\r\n";
    out += "\r\n";
    return out;
}

const char *httpReason(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 206: return "Partial Content";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    // Unlisted codes still get a phrase: 204 gives "OK", 502 gives "Error".
    default: return status < 400 ? "OK" : "Error";
    }
}
