#pragma once

#include "home/comments/reply_sheet_state.h"

// The replies sheet of a content comment (articles, series).
class ContentReplySheetState : public ReplySheetState
{
    Q_OBJECT
    QML_ELEMENT
    // The content's id; the head comment's "cid" when not given.
    Q_PROPERTY(QString contentId READ contentId WRITE setContentId NOTIFY commentChanged)
public:
    explicit ContentReplySheetState(QObject *parent = nullptr);

    QString contentId() const;
    void setContentId(const QString &id);

protected:
    QString headId() const override;
    void fetch(int page, QObject *context, ApiCallback done) override;
    void send(const QString &target, const QString &text, QObject *context, ApiCallback done) override;

private:
    QString m_contentId;
};
