#pragma once

#include "records/response_model.h"
#include "http/vexa_server.h"
#include "net/param_map.h"

#include <QJsonObject>
#include <QString>

// Calls backend operations by path through the real client stack (request step, envelope,
// HTTP on 127.0.0.1, answer step) against a server that a ClientFixture started, as the
// account behind token ("" for the device's guest).
class ApiSession
{
public:
    explicit ApiSession(VexaServer &server, QString token = {});

    // The wrapper the operation yielded; status -1 with msg "no answer" when it yielded nothing.
    ResponseModel call(const QString &path, const QByteArray &singleQuotedJson = "{}") const;
    ResponseModel call(const QString &path, const QJsonObject &params) const;
    // The same operation sent once per parameter map, all at once; the answers in that order.
    QList<ResponseModel> callAll(const QString &path, const QList<QJsonObject> &paramsList) const;

    // A new account (its token), or the seeded demo account.
    static ApiSession registered(VexaServer &server, const QString &username);
    static ApiSession demo(VexaServer &server);
    // A new account that runs a club at the given monthly price (no quarter or year).
    static ApiSession clubOwner(VexaServer &server, const QString &username, int monthPrice);

    // Buys a coin or membership product through the demo payment page, which stands where a
    // payment provider's confirmation would; whether the page took the payment.
    bool pay(int product) const;

    const QString &token() const { return m_token; }
    qint64 userId() const;
    // A figure of the account's users row ("money", "income_money", ...).
    qint64 userColumn(const QString &column) const;

private:
    ParamMap paramsFor(const QJsonObject &params) const;

    VexaServer *m_server;
    QString m_token;
};

// How many rows every table holds and the sum of every balance: equal fingerprints before and
// after a refused call mean the refusal changed nothing. Sessions and the signatures of bodies
// already received are the transport's own records, not what a call changes.
QString databaseFingerprint(VexaServer &server);
