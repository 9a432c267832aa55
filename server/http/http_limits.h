#pragma once

#include <QtGlobal>

// What one HTTP server allows its clients: every resource a client can hold (memory, a socket,
// a worker, time) has a bound here, so no client can take the server from the others.
struct HttpLimits
{
    // A request line and headers larger than this are refused (431, or 414 for the line alone).
    qint64 maxHeadBytes = 16 * 1024;
    // From a request's first byte to the end of its head, however the bytes trickle in.
    int headTimeoutMs = 10000;
    // An open connection with no request under way is closed after this.
    int idleTimeoutMs = 15000;
    // A body being received or an answer being sent that does not move for this long ends.
    int transferTimeoutMs = 30000;
    // Open connections, of all clients and of one client address; the next ones are answered
    // 503 and closed at once, and take no place of anyone else's. One address gets a quarter
    // of the places: well above the few connections a desktop client opens (or a test that
    // sends a few hundred requests at once), well below what would leave others nothing.
    int maxConnections = 1000;
    int maxConnectionsPerAddress = 256;
    // Worker threads for ordinary requests, for slow work (drawing, encoding, uploads) and for
    // password hashing; 0 picks a number from the machine's cores.
    int workers = 0;
    int slowWorkers = 0;
    int hashingWorkers = 0;
    // Requests waiting for a worker of one kind; beyond it a request is answered 503.
    int queueDepth = 2048;
};
