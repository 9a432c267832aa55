#pragma once

#include "http/http_limits.h"

#include <QHash>
#include <QHostAddress>

// The places for open connections, counted in all and per client address, so that no client
// can hold every place: a client refused for lack of a place takes none, so it cannot push
// others out however fast it reopens. Used on the server's socket thread only.
class ConnectionQuota
{
public:
    explicit ConnectionQuota(const HttpLimits &limits);

    enum class Verdict { Admitted, ServerFull, AddressFull };
    // Takes a place for a new connection from address, when one is free.
    Verdict admit(const QHostAddress &address);
    // Gives back the place of an admitted connection that ended.
    void release(const QHostAddress &address);

private:
    const int m_max;
    const int m_maxPerAddress;
    int m_open = 0;
    QHash<QHostAddress, int> m_openPerAddress;
};
