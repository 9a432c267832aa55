#pragma once

#include "http/http_message.h"

#include <optional>

// What an HttpServer asks of the program it serves.
class HttpService
{
public:
    virtual ~HttpService() = default;

    // Which workers run a request: quick ones for ordinary requests, slow ones for work that
    // takes long (drawing, encoding, storing uploads), and workers of their own for password
    // hashing, so that slow work never holds up an ordinary request, nor a flood of drawing a
    // login.
    enum class Lane { Quick, Slow, Hashing };

    struct Plan
    {
        Lane lane = Lane::Quick;
        // A larger body is refused with 413 before any of it is read.
        qint64 maxBody = 0;
        // The body goes to a temporary file instead of memory (uploads).
        bool bodyToFile = false;
        // admit() runs on a worker before the body is read, to refuse it unread.
        bool admitFirst = false;
        // Answered at once, without a worker and without reading a body.
        std::optional<HttpResponse> answer;
    };

    // Runs on the connection thread as soon as a head has arrived: it must be quick.
    virtual Plan plan(const HttpHead &head) const = 0;
    // Runs on a worker of the plan's lane, before the body, when the plan asks for it: a
    // refusal, or nothing to go on.
    virtual std::optional<HttpResponse> admit(const HttpHead &head) { return std::nullopt; }
    // Runs on a worker of the plan's lane once the whole body has arrived.
    virtual HttpResponse handle(HttpRequest &request) = 0;
};
