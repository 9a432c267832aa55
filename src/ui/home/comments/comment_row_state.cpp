/*
 * Turns one comment record, of a content or of a post, into what a row draws, and turns taps back
 * into actions. Most getters compute from m_comment on every read, so commentChanged is what makes
 * the view read them again. The reply paragraphs carry anchors with a reply's position, and
 * replyAnchor() looks that position up in the same list, so both must keep the same order and
 * limit. A like edits m_comment in place after the server agrees, then passes the whole record on.
 */
#include "home/comments/comment_row_state.h"

#include "api/request_api.h"
#include "app/utils.h"
#include "common/ui_utils.h"
#include "text/formatters.h"
#include "text/rich_text.h"

#include <QDateTime>

namespace {
// A piece of a reply paragraph in the row's design-unit styles.
struct Piece
{
    QString text;
    QString href;
    // Colour is ARGB, though only its RGB part is written out; size is in design units and is
    // scaled in pieceHtml().
    quint32 color = 0xFF1F1F1F;
    double size = 15;
    int weight = 400;
    // A CSS colour; pieces that leave it out get no fill.
    QString background = {};
};

QString cssColor(quint32 argb)
{
    // The mask drops alpha, and the padding keeps six digits when red is small: 0xFFF64A52 gives
    // "#f64a52", 0xFF00000A gives "#00000a".
    return QStringLiteral("#%1").arg(argb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QString pieceHtml(const Piece &piece, qreal unit)
{
    // A size of 15 at unit 1.5 is 22.5, written as 23px. The lower bound of 1 keeps a very small
    // unit from producing 0px.
    QString style = QStringLiteral("color:%1;font-size:%2px;font-weight:%3")
                        .arg(cssColor(piece.color))
                        .arg(qMax(1, qRound(piece.size * unit)))
                        .arg(piece.weight);
    if (!piece.background.isEmpty())
        style += QStringLiteral(";background-color:") + piece.background;
    // Escaping must come before the spaces are replaced, or the ampersand of each "&nbsp;" would
    // itself be escaped. Without the replacement, rich text would collapse runs of spaces, such as
    // the two that end a reply's text.
    QString text = piece.text.toHtmlEscaped();
    text.replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
    const QString span = QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text);
    if (piece.href.isEmpty())
        return span;
    // The href goes in unescaped, so callers may pass only strings built from constants and
    // numbers, as paragraph() does.
    return QStringLiteral("<a href=\"%1\" style=\"text-decoration:none\">%2</a>").arg(piece.href, span);
}

// Content comments and post comments name the same parts differently: the id ("coid" / "id"),
// the text ("text" / "comment"), the replies ("items" / "comments"), the time ("created" /
// "created_at") and the writer ("author" / the member's "nickname"). Each record holds only
// its own kind's keys, so the one present says which.
QVariant part(const QVariantMap &record, const QString &contentKey, const QString &postKey)
{
    // Presence decides, not content: a content key holding an empty value still wins over the post
    // key.
    const auto found = record.constFind(contentKey);
    return found != record.constEnd() ? *found : record.value(postKey);
}

QVariantList replyList(const QVariantMap &comment)
{
    return part(comment, QStringLiteral("items"), QStringLiteral("comments")).toList();
}

QVariant textOf(const QVariantMap &record)
{
    return part(record, QStringLiteral("text"), QStringLiteral("comment"));
}

constexpr quint32 red = 0xFFF64A52;
constexpr quint32 grey = 0xFF999999;
} // namespace

CommentRowState::CommentRowState(QObject *parent)
    : QObject(parent)
{
}

void CommentRowState::setComment(const QVariantMap &comment)
{
    m_comment = comment;
    // A liked comment counts at least its reader's like, whatever the list said.
    if (liked() && likeNum() <= 0)
        m_comment.insert(QStringLiteral("like_num"), 1);
    emit commentChanged();
}

void CommentRowState::setUnit(qreal unit)
{
    if (qFuzzyCompare(m_unit, unit) || unit <= 0)
        return;
    m_unit = unit;
    // The record is unchanged, but shownReplies() writes pixel sizes from the unit, so the
    // paragraphs have to be read again.
    emit commentChanged();
}

bool CommentRowState::liked() const
{
    return m_comment.value(QStringLiteral("is_like")).toInt() == 1;
}

qint64 CommentRowState::likeNum() const
{
    // A missing, unreadable or negative count reads as 0.
    return qMax<qint64>(0, m_comment.value(QStringLiteral("like_num")).toLongLong());
}

QString CommentRowState::createdText() const
{
    const QString created = part(m_comment, QStringLiteral("created"), QStringLiteral("created_at")).toString();
    // Two formats are tried in turn; a time that fits neither is shown as it came.
    QDateTime moment = QDateTime::fromString(created, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid())
        moment = QDateTime::fromString(created, Qt::ISODate);
    return moment.isValid() ? Utils::format(moment) : created;
}

ListFields CommentRowState::listFields()
{
    return ListFields()
        .derived("itemId", [](const QJsonObject &record) { return recordId(record.toVariantMap()); })
        .derived("comment", [](const QJsonObject &record) { return record.toVariantMap(); });
}

QString CommentRowState::shownText(const QVariant &text)
{
    QString line = text.toString();
    // Breaks are removed, not replaced by a space, so "a\r\nb" becomes "ab".
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    return Utils::convertEmojiAndHtml(line);
}

QString CommentRowState::text() const
{
    return shownText(textOf(m_comment));
}

QVariantMap CommentRowState::reply() const
{
    QVariantMap quoted = m_comment.value(QStringLiteral("reply")).toMap();
    // The decoded text always lands under "text" in this copy, even when the quoted record kept it
    // under "comment".
    if (!quoted.isEmpty())
        quoted.insert(QStringLiteral("text"), shownText(textOf(quoted)));
    return quoted;
}

QVariantList CommentRowState::shownReplies() const
{
    const QVariantList replies = replyList(m_comment);
    QVariantList shown;
    for (int i = 0; i < replies.size() && i < shownReplyCount; ++i) {
        QVariantMap reply = replies.at(i).toMap();
        // The index given here ends up in the anchors, so it must be the reply's position in the
        // full list.
        reply.insert(QStringLiteral("paragraph"), paragraph(reply, i));
        shown.append(reply);
    }
    return shown;
}

QString CommentRowState::allRepliesText() const
{
    // Answers may list only the first replies: the total says whether there are more.
    const qsizetype listed = replyList(m_comment).size();
    // With 2 replies listed and a "reply_ct" of 8 the link shows; with 3 listed and a total of 3
    // it does not. Taking the larger number covers a total that lags behind the list.
    if (listed == 0 || qMax<qint64>(listed, m_comment.value(QStringLiteral("reply_ct")).toLongLong()) <= shownReplyCount)
        return {};
    // The digit 0 in the text is the placeholder for the total. Inserted digits are not searched
    // again, so a total of 10 stays 10.
    return Utils::txt(QStringLiteral("ckqbhf"))
        .replace(QLatin1Char('0'), m_comment.value(QStringLiteral("reply_ct")).toString());
}

// Anchors name what a tap asks for by the reply's position, never by a value from the record,
// so nothing the backend sends can make an anchor of its own.
QString CommentRowState::paragraph(const QVariantMap &reply, int index) const
{
    const QString at = QString::number(index);
    QList<Piece> pieces;
    // The badge has no href, so tapping it asks for nothing.
    if (reply.value(QStringLiteral("is_landlord")).toInt() == 1)
        pieces.append({QLatin1Char('[') + Utils::txt(QStringLiteral("louzu")) + QLatin1Char(']'), {}, red, 14, 500});
    const QString author = authorOf(reply);
    const QVariantMap replyMember = reply.value(QStringLiteral("reply_member")).toMap();
    const QString colon = QStringLiteral("：");
    // A reply to the head comment starts "Ann：", one to another member "Ann @ Bob：", where each
    // name opens its own user.
    if (replyMember.isEmpty()) {
        pieces.append({author + colon, QStringLiteral("user:member:") + at, 0xFF1F1F1F, 15, 500});
    } else {
        pieces.append({author, QStringLiteral("user:member:") + at, 0xFF1F1F1F, 15, 500});
        pieces.append({QStringLiteral(" @ "), {}, 0xFF1F1F1F, 15, 500});
        pieces.append({replyMember.value(QStringLiteral("nickname")).toString() + colon,
                       QStringLiteral("user:reply_member:") + at, 0xFF1F1F1F, 15, 500});
    }
    // The text and the chip after it share one anchor, so a tap on either answers the same reply.
    pieces.append({shownText(textOf(reply)) + QStringLiteral("  "), QStringLiteral("reply:") + at,
                   grey, 15, 400});
    // The inline chip: rich text draws no borders, so it stands out by a white fill on the
    // grey box.
    pieces.append({QLatin1Char(' ') + Utils::txt(QStringLiteral("hf")) + QLatin1Char(' '), QStringLiteral("reply:") + at,
                   0xFF1F1F1F, 10, 500, QStringLiteral("#ffffff")});
    // The height is fixed, 27px at unit 1, so the smaller badge and chip do not change the spacing
    // between lines.
    QString html = QStringLiteral("<div style=\"line-height:%1px;-qt-line-height-type:fixed\">")
                       .arg(qRound(15 * 1.8 * m_unit));
    for (const Piece &piece : pieces)
        html += pieceHtml(piece, m_unit);
    return html + QLatin1String("</div>");
}

QString CommentRowState::userRoute(const QVariant &aff)
{
    // A value that is not a number converts to 0 and so gives no route either.
    const qint64 id = aff.toLongLong();
    return id == 0 ? QString() : QStringLiteral("/mineotherusercenter/") + QString::number(id);
}

QString CommentRowState::replyHint(const QVariantMap &record)
{
    return Utils::txt(QStringLiteral("hf")) + QLatin1Char('@') + authorOf(record);
}

QString CommentRowState::authorOf(const QVariantMap &record)
{
    // An "author" that is present but empty is returned as it is, without trying the member's
    // nickname.
    if (record.contains(QStringLiteral("author")))
        return record.value(QStringLiteral("author")).toString();
    return record.value(QStringLiteral("member")).toMap().value(QStringLiteral("nickname")).toString();
}

QString CommentRowState::recordId(const QVariantMap &record)
{
    return part(record, QStringLiteral("coid"), QStringLiteral("id")).toString();
}

QVariantMap CommentRowState::replyAnchor(const QString &href) const
{
    // The position is the last part: "reply:1" splits in two, "user:reply_member:1" in three. An
    // empty href leaves one empty part, which fails the number conversion. Positions past the
    // shown replies are refused too.
    const QStringList parts = href.split(QLatin1Char(':'));
    bool ok = false;
    const int index = parts.value(parts.size() - 1).toInt(&ok);
    const QVariantList replies = replyList(m_comment);
    if (!ok || index < 0 || index >= qMin<qsizetype>(replies.size(), shownReplyCount))
        return {};
    const QVariantMap reply = replies.at(index).toMap();
    if (parts.size() == 2 && parts.at(0) == QLatin1String("reply"))
        return {{QStringLiteral("action"), QStringLiteral("reply")},
                {QStringLiteral("hint"), replyHint(reply)},
                {QStringLiteral("coid"), recordId(reply)}};
    // The middle part doubles as the key of the user's map in the reply. Only these two names are
    // accepted, so an href cannot pick another key.
    if (parts.size() == 3 && parts.at(0) == QLatin1String("user")
        && (parts.at(1) == QLatin1String("member") || parts.at(1) == QLatin1String("reply_member")))
        return {{QStringLiteral("action"), QStringLiteral("user")},
                {QStringLiteral("route"), userRoute(reply.value(parts.at(1)).toMap().value(QStringLiteral("aff")))}};
    return {};
}

void CommentRowState::like()
{
    // The in-flight check comes first, so a repeated tap does not reach the login prompt.
    if (m_liking || UiUtils::instance()->promptGuest())
        return;
    m_liking = true;
    emit likingChanged();
    // The id is kept from the moment of the tap, to be compared with the row's comment when the
    // answer comes.
    const QString id = recordId(m_comment);
    sendLike(id.toLongLong(), [this, id](const ApiReply &reply) {
        m_liking = false;
        emit likingChanged();
        // The row may have been handed another comment while the request ran.
        if (!reply || !reply->ok() || recordId(m_comment) != id)
            return;
        // The new state is the opposite of the one held here, not read from the answer: an unliked
        // comment with 4 likes becomes liked with 5, and the next like request takes it back to 4.
        const bool nowLiked = !liked();
        m_comment.insert(QStringLiteral("is_like"), nowLiked ? 1 : 0);
        m_comment.insert(QStringLiteral("like_num"), qMax<qint64>(0, likeNum() + (nowLiked ? 1 : -1)));
        emit commentChanged();
        emit commentEdited(m_comment);
    });
}

void CommentRowState::sendLike(qint64 id, ApiCallback done)
{
    reqArticleLikeComment(id, this, std::move(done));
}
