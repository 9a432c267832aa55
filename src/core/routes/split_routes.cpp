/*
 * Translates between redirect records, route texts and page targets. A redirect record yields
 * either an outside address or a route text, which routeFromUrlStr builds from the url_str by
 * writing the parameter values one after another without their names. Resolving a route goes the
 * other way: the first piece picks a row of a fixed table, and the row's argument list gives the
 * remaining pieces their names back. The order of arguments in that table is therefore part of the
 * route format.
 */
#include "routes/split_routes.h"

#include <QUrl>

namespace {
struct Entry
{
    const char *name;
    const char *page;
    QList<QPair<QString, QString>> args; // name and default, in argument order
};

const QList<Entry> &table()
{
    const QString zero = QStringLiteral("0");
    const QString none;
    // Built once, on the first call, and shared by reference afterwards. Reordering a row's args
    // changes which route piece fills which argument.
    static const QList<Entry> entries = {
        {"web", "NormalWeb", {{"url", none}}},
        {"homecontentdetailpage", "HomeContentDetailPage", {{"cid", zero}}},
        {"homeseriespage", "HomeSeriesPage", {{"cid", zero}}},
        {"homeplotpage", "HomePlotPage", {{"cid", zero}}},
        {"homeplayerpage", "HomePlayerPage", {{"cover", none}, {"url", none}}},
        {"homepreviewviewpage", "HomePreviewViewPage", {{"url", none}}},
        {"mineupdatepage", "MineUpdatePage", {{"type", none}, {"title", none}}},
        {"minenorquestionpage", "MineNorquestionPage", {}},
        {"homelabelpage", "HomeLabelPage", {{"mid", none}, {"title", none}}},
        {"homesearchpage", "HomeSearchPage", {}},
        {"mineloginpage", "MineLoginPage", {}},
        {"minesetpage", "MineSetPage", {}},
        {"minesharepage", "MineSharePage", {}},
        {"minegroupspage", "MineGroupsPage", {}},
        {"minerepliedcomments_page", "MineRepliedCommentsPage", {}},
        {"mineservicepage", "MineServicePage", {}},
        {"minecollectpage", "MineCollectPage", {}},
        {"minefollowpage", "MineFollowPage", {}},
        {"minesubscribepage", "MineSubscribePage", {}},
        {"minecontributionpage", "MineContributionPage", {}},
        {"minecontributionincomepage", "MineContributionIncomePage", {}},
        {"minecashrecordpage", "MineCashRecordPage", {}},
        {"mineagentocashpage", "MineAgenToCashPage", {{"source", zero}}},
        {"homeeditorpage", "HomeEditorPage", {}},
        {"communityrulepage", "CommunityRulePage", {}},
        {"hometopicdetailpage", "HomeTopicDetailPage", {{"postId", zero}}},
        {"mineotherusercenter", "MineOtherUserCenter", {{"aff", zero}}},
        {"communitytopicdetailpage", "CommunityTopicDetailPage", {{"topicId", zero}}},
        {"communitypostpage", "CommunityPostPage", {}},
        {"communityclassselectpage", "CommunityClassSelectPage", {{"selectedId", zero}}},
        {"minegoldcenterpage", "MineGoldCenterPage", {}},
        {"minevipcenterpage", "MineVIPCenterPage", {}},
        {"mineconsumptionpage", "MineConsumptionPage", {}},
        {"minevrecordpage", "MineVrecordPage", {{"kind", zero}}},
        {"minecommunitypage", "MineCommunityPage", {}},
        {"mineearnlistpage", "MineEarnListPage", {}},
        {"minebankcardlistpage", "MineBankcardListPage", {}},
        {"minesubscriptsetpage", "MineSubscriptSetPage", {}},
        {"minebloggerpage", "MineBloggerPage", {}},
    };
    return entries;
}
} // namespace

// Nothing is returned only when the route has no pieces, as for "/" alone. An unknown name still
// gives a target, with page "EmptyPage", known false and no args.
std::optional<SplitRoutes::Target> SplitRoutes::resolve(const QString &route)
{
    const QStringList pieces = route.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    Target target;
    target.name = pieces.first();
    target.page = QStringLiteral("EmptyPage");
    for (const Entry &entry : table()) {
        // The comparison is case-sensitive and the table's names are lower case, so
        // "/HomeSeriesPage/5" is unknown while "/homeseriespage/5" opens HomeSeriesPage.
        if (target.name != QLatin1String(entry.name))
            continue;
        target.page = QString::fromLatin1(entry.page);
        target.known = true;
        for (qsizetype i = 0; i < entry.args.size(); ++i) {
            // Piece 0 is the name, so argument i sits at i + 1. "/mineupdatepage/2" has two
            // pieces: type takes "2", and title, whose piece would be 2, takes its default.
            // Surplus pieces are ignored.
            const qsizetype piece = i + 1;
            target.args.insert(entry.args[i].first,
                               piece < pieces.size() ? pieces[piece] : entry.args[i].second);
        }
        break;
    }
    return target;
}

QStringList SplitRoutes::names()
{
    QStringList out;
    for (const Entry &entry : table())
        out.append(QString::fromLatin1(entry.name));
    return out;
}

QString SplitRoutes::routeFromUrlStr(const QString &urlStr, bool decodeValues)
{
    // split gives at least one piece even for an empty text, so first() and last() are always
    // valid here.
    const QStringList parts = urlStr.split(QStringLiteral("??"));
    if (parts.first() == QLatin1String("web"))
        return QStringLiteral("/web/") + parts.last().mid(4);

    QString route = QLatin1Char('/') + parts.first();
    if (parts.size() < 2 || parts.last().isEmpty())
        return route;
    // name=value pieces in order; a repeated name keeps its first place and takes the later value.
    QStringList order;
    QHash<QString, QString> values;
    for (const QString &piece : parts[1].split(QLatin1Char('&'))) {
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        // A piece without "=" is dropped and takes up no argument position.
        if (eq < 0)
            continue;
        const QString name = piece.left(eq);
        const qsizetype next = piece.indexOf(QLatin1Char('='), eq + 1);
        // The value stops at a second "=": for "a=1=2", eq is 1 and next is 3, so one character,
        // "1", is taken. Without a second one the length -1 means up to the end.
        const QString value = piece.mid(eq + 1, next < 0 ? -1 : next - eq - 1);
        if (!values.contains(name))
            order.append(name);
        values.insert(name, value);
    }
    // Names are lost here, so a url_str has to list its parameters in the order of the table's
    // args. Decoding comes after the splitting, so an encoded "&" or "=" inside a value does not
    // cut it.
    for (const QString &name : order) {
        const QString value = values.value(name);
        route += QLatin1Char('/') + (decodeValues ? QUrl::fromPercentEncoding(value.toUtf8()) : value);
    }
    return route;
}

SplitRoutes::Redirect SplitRoutes::redirectOf(const QVariantMap &record)
{
    const QString urlStr = record.value(QStringLiteral("url_str")).toString();
    if (record.isEmpty() || urlStr.isEmpty())
        return {};
    // A missing or non-numeric redirect_type converts to 0 and so counts as an outside address.
    if (record.value(QStringLiteral("redirect_type")).toInt() != 1)
        return {Redirect::External, urlStr.trimmed()};
    return {Redirect::Route, routeFromUrlStr(urlStr, true)};
}
