#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// Route texts ("/" + name + "/" + arguments) and the pages they open.
namespace SplitRoutes {
struct Target
{
    QString name;        // the route's name
    QString page;        // the page type, "EmptyPage" for an unknown name
    QVariantMap args;    // the page's named arguments, defaults filled in
    bool known = false;
};

// Splits a route at "/", dropping empty pieces; nothing for an empty route.
std::optional<Target> resolve(const QString &route);
// Every name of the table, for tests and for the phone shell.
QStringList names();

// Where an advert's or banner's redirect record leads.
struct Redirect
{
    enum Kind { None, External, Route } kind = None;
    QString target; // the trimmed address or the route text
};
// The route of an in-program "url_str" ("name??a=1&b=2", or "web??url=..."); values are
// percent-decoded when decodeValues is set.
QString routeFromUrlStr(const QString &urlStr, bool decodeValues);
// A record with "url_str" and "redirect_type" (1: in-program route, else an outside address).
Redirect redirectOf(const QVariantMap &record);
} // namespace SplitRoutes
