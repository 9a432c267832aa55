#pragma once

#include "home/comments/comment_box.h"
#include "lists/paged_list_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

// The sheet with every reply to one comment of a content: the head comment, its replies paged
// from the server, and a comment box that answers the head comment unless a reply was chosen.
class ContentReplySheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The head comment record ("cid", "coid", "author" ...).
    Q_PROPERTY(QVariantMap comment READ comment WRITE setComment NOTIFY commentChanged)
    // The content's id; the head comment's "cid" when not given.
    Q_PROPERTY(QString contentId READ contentId WRITE setContentId NOTIFY commentChanged)
    Q_PROPERTY(PagedListModel *replies READ replies CONSTANT)
    Q_PROPERTY(CommentBox *box READ box CONSTANT)
public:
    explicit ContentReplySheetState(QObject *parent = nullptr);

    QVariantMap comment() const { return m_comment; }
    void setComment(const QVariantMap &comment);
    QString contentId() const;
    void setContentId(const QString &id);
    PagedListModel *replies() const { return m_replies; }
    CommentBox *box() const { return m_box; }

public slots:
    // Sends the box's text; an empty text only clears the reply target. sendFinished follows.
    void submit(const QString &text);

signals:
    void commentChanged();
    // ok when the server took the reply, so the box may clear its text.
    void sendFinished(bool ok);

private:
    QString headCoid() const;

    QVariantMap m_comment;
    QString m_contentId;
    PagedListModel *m_replies;
    CommentBox *m_box;
};
