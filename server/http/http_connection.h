#pragma once

#include "http/connection_quota.h"
#include "http/http_limits.h"
#include "http/http_service.h"
#include "http/worker_lane.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>

class QTcpSocket;

// What every connection of one server shares.
struct HttpCore
{
    HttpCore(HttpService &s, const HttpLimits &l);
    HttpService &service;
    const HttpLimits limits;
    ConnectionQuota quota; // on the socket thread
    WorkerLane quick;
    WorkerLane slow;
    WorkerLane hashing;
    QString spoolDir;
    std::atomic<bool> logging{true};
    // Sockets open, admitted or being refused.
    std::atomic<int> connections{0};

    WorkerLane &lane(HttpService::Lane which);
    // Drops the jobs not yet started and waits for the running ones, on every lane.
    void stopWorkers();
};

// One client connection, on the server's socket thread: reads a head within its time and size,
// then the body into memory or a spool file, hands the request to a worker, and sends the
// answer (a file as the client takes it), keeping the connection for the next request when
// both sides want that.
class HttpConnection : public QObject
{
    Q_OBJECT
public:
    HttpConnection(QTcpSocket *socket, HttpCore &core, QObject *parent);
    ~HttpConnection() override;

    // Takes a place for this connection, or answers 503 at once and closes when the server or
    // the client's address has none left.
    void admit();

private:
    enum class State { Idle, Head, Admit, Body, Work, Send, Closing };

    void readInput();
    void readHead();
    void startBody();
    void readBody();
    void dispatch();
    void workDone(HttpResponse response);
    void answer(HttpResponse response, bool close = false);
    void sendFile();
    void onBytesWritten();
    void finishAnswer();
    void drain();
    void onSocketGone();
    void onTimeout();
    void arm(int ms);
    void dropSpool();
    void log(int status) const;

    QTcpSocket *m_socket;
    HttpCore &m_core;
    QHostAddress m_peer;
    bool m_admitted = false; // holds a place of the quota
    State m_state = State::Idle;
    QTimer m_timer;
    QByteArray m_buffer; // bytes read but not yet taken
    HttpRequest m_request;
    HttpService::Plan m_plan;
    qint64 m_bodyLeft = 0;
    std::unique_ptr<QFile> m_spool;
    std::unique_ptr<QFile> m_sendFile;
    qint64 m_sendLeft = 0;
    bool m_keepAlive = true;
    bool m_closeAfter = false;
    bool m_halfClosed = false;
    bool m_continued = false; // "100 Continue" sent for this request
    bool m_jobRunning = false; // a worker will still call back: the object must stay
    bool m_gone = false;
    QElapsedTimer m_clock;
};
