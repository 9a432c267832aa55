#pragma once

#include "lists/list_fields.h"
#include "records/response_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

// The state behind one comment row: the comment as it is drawn (a liked comment never shows 0
// likes), the replies the row shows (all of them up to three, else the first three), each
// reply's paragraph as rich text, and the like, which edits the comment in place and hands the
// edited record back to the host so a redrawn row shows the same.
class CommentRowState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap comment READ comment WRITE setComment NOTIFY commentChanged)
    Q_PROPERTY(bool liked READ liked NOTIFY commentChanged)
    Q_PROPERTY(qint64 likeNum READ likeNum NOTIFY commentChanged)
    Q_PROPERTY(QString createdText READ createdText NOTIFY commentChanged)
    // The writer's name.
    Q_PROPERTY(QString author READ author NOTIFY commentChanged)
    // The comment's text with its line breaks removed and its references decoded.
    Q_PROPERTY(QString text READ text NOTIFY commentChanged)
    // The quoted comment ({"text", "nickname", "aff"}), empty when the comment answers none.
    Q_PROPERTY(QVariantMap reply READ reply NOTIFY commentChanged)
    // One map per shown reply: the reply record with "paragraph", its rich text.
    Q_PROPERTY(QVariantList shownReplies READ shownReplies NOTIFY commentChanged)
    // The all-replies link's text; empty when the comment has at most three replies.
    Q_PROPERTY(QString allRepliesText READ allRepliesText NOTIFY commentChanged)
    // The scale of design units the paragraphs are written in (StyleTheme.scale).
    Q_PROPERTY(qreal unit READ unit WRITE setUnit NOTIFY commentChanged)
    // A like is on its way; taps meanwhile are ignored.
    Q_PROPERTY(bool liking READ liking NOTIFY likingChanged)
public:
    static constexpr int shownReplyCount = 3;

    explicit CommentRowState(QObject *parent = nullptr);

    QVariantMap comment() const { return m_comment; }
    void setComment(const QVariantMap &comment);
    bool liked() const;
    qint64 likeNum() const;
    QString createdText() const;
    QString author() const { return authorOf(m_comment); }
    QString text() const;
    QVariantMap reply() const;
    QVariantList shownReplies() const;
    QString allRepliesText() const;
    qreal unit() const { return m_unit; }
    void setUnit(qreal unit);
    bool liking() const { return m_liking; }

    // The roles of a list of comment rows: "itemId" (the "coid" or "id") and "comment" (the record).
    static ListFields listFields();
    // A stored comment text as rows show it: one line, references decoded.
    static QString shownText(const QVariant &text);
    // The user page of a record's "aff"; empty for 0 or none, which opens nothing.
    Q_INVOKABLE static QString userRoute(const QVariant &aff);
    // The hint that opens the comment box to answer record: "hf" text, "@", its author.
    Q_INVOKABLE static QString replyHint(const QVariantMap &record);
    // A content or post comment record's writer and id.
    static QString authorOf(const QVariantMap &record);
    Q_INVOKABLE static QString recordId(const QVariantMap &record);

    // Likes or unlikes the comment; a failed answer changes nothing and shows nothing.
    Q_INVOKABLE void like();
    // What a tapped anchor of a reply paragraph asks for: {"action": "user", "route"} or
    // {"action": "reply", "hint", "coid"}; an empty map for anything else.
    Q_INVOKABLE QVariantMap replyAnchor(const QString &href) const;

signals:
    void commentChanged();
    void likingChanged();
    // The comment after a like, for the host to keep.
    void commentEdited(const QVariantMap &comment);

protected:
    // The like request of this kind of comment.
    virtual void sendLike(qint64 id, ApiCallback done);

private:
    QString paragraph(const QVariantMap &reply, int index) const;

    QVariantMap m_comment;
    qreal m_unit = 1;
    bool m_liking = false;
};
