#pragma once

#include "home/comments/comment_box.h"
#include "lists/paged_list_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

// The sheet with every reply to one comment: the head comment, its replies paged from the
// server, and a comment box that answers the head comment unless a reply was chosen. The kinds
// of comment (of a content, of a post) differ only in how they ask for replies and send one.
class ReplySheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A sheet makes the state of its kind of comment")
    // The head comment record.
    Q_PROPERTY(QVariantMap comment READ comment WRITE setComment NOTIFY commentChanged)
    Q_PROPERTY(PagedListModel *replies READ replies CONSTANT)
    Q_PROPERTY(CommentBox *box READ box CONSTANT)
public:
    explicit ReplySheetState(const ListFields &fields, QObject *parent = nullptr);

    QVariantMap comment() const { return m_comment; }
    void setComment(const QVariantMap &comment);
    PagedListModel *replies() const { return m_replies; }
    CommentBox *box() const { return m_box; }

public slots:
    // Sends the box's text; an empty text only clears the reply target. sendFinished follows.
    void submit(const QString &text);

signals:
    void commentChanged();
    // ok when the server took the reply, so the box may clear its text.
    void sendFinished(bool ok);

protected:
    // The head comment's id, which a send answers when no reply was chosen.
    virtual QString headId() const = 0;
    // One page of replies; done gets an answer whose "data" holds "list", or nothing.
    virtual void fetch(int page, QObject *context, ApiCallback done) = 0;
    // Sends text as a reply to the comment target.
    virtual void send(const QString &target, const QString &text, QObject *context, ApiCallback done) = 0;

private:
    QVariantMap m_comment;
    PagedListModel *m_replies;
    CommentBox *m_box;
};
