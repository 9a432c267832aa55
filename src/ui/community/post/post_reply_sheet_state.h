#pragma once

#include "home/comments/reply_sheet_state.h"

// The replies sheet of a post comment: replies of the head comment, and answers sent with the
// sheet's post id.
class PostReplySheetState : public ReplySheetState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postId READ postId WRITE setPostId NOTIFY commentChanged)
public:
    explicit PostReplySheetState(QObject *parent = nullptr);

    QString postId() const { return m_postId; }
    void setPostId(const QString &id);

protected:
    QString headId() const override;
    void fetch(int page, QObject *context, ApiCallback done) override;
    void send(const QString &target, const QString &text, QObject *context, ApiCallback done) override;

private:
    QString m_postId = QStringLiteral("0");
};
