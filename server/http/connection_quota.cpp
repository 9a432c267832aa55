/*
 * Counts open connections in total and per address; each Admitted verdict needs exactly one
 * release() with the same address, and a refusal needs none.
 */
#include "http/connection_quota.h"

ConnectionQuota::ConnectionQuota(const HttpLimits &limits)
    : m_max(limits.maxConnections)
    , m_maxPerAddress(limits.maxConnectionsPerAddress)
{
}

ConnectionQuota::Verdict ConnectionQuota::admit(const QHostAddress &address)
{
    if (m_open >= m_max)
        return Verdict::ServerFull;
    if (m_openPerAddress.value(address) >= m_maxPerAddress)
        return Verdict::AddressFull;
    ++m_openPerAddress[address];
    ++m_open;
    return Verdict::Admitted;
}

void ConnectionQuota::release(const QHostAddress &address)
{
    --m_open;
    const auto mine = m_openPerAddress.find(address);
    // Erasing at zero keeps the hash to addresses with open connections.
    if (mine != m_openPerAddress.end() && --*mine <= 0)
        m_openPerAddress.erase(mine);
}
