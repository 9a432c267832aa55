#pragma once

#include "home/comments/comment_row_state.h"

#include <QSizeF>

// One post comment as its row draws it: everything a content comment row has, plus its media:
// an advert picture (type 3) sized to the column, else up to three pictures in a grid, else a
// video cover. A tap on an advert row opens the advert, never a reply.
class PostCommentRowState : public CommentRowState
{
    Q_OBJECT
    QML_ELEMENT
    // The first advert media; empty when the comment carries none.
    Q_PROPERTY(QVariantMap advert READ advert NOTIFY commentChanged)
    // The picture addresses, in order (none when there is an advert).
    Q_PROPERTY(QStringList pictures READ pictures NOTIFY commentChanged)
    // The first video media; empty when there is none, or pictures or an advert come first.
    Q_PROPERTY(QVariantMap video READ video NOTIFY commentChanged)
public:
    explicit PostCommentRowState(QObject *parent = nullptr);

    QVariantMap advert() const;
    QStringList pictures() const;
    QVariantMap video() const;

    // The roles of a list of post comments: "itemId" (the "id") and "comment" (the record).
    static ListFields listFields() { return CommentRowState::listFields(); }
    // An advert picture's size in a column available wide: its own width when that fits, else
    // the column's, the height following its ratio; a missing or 0 side counts as 100.
    Q_INVOKABLE static QSizeF advertSize(const QVariantMap &media, qreal available);
    // The advert as a route record: {"url_str": "ads_url", "redirect_type"}.
    Q_INVOKABLE QVariantMap advertRoute() const;
    // The picture viewer's route for the picture at index.
    Q_INVOKABLE QString previewRoute(int index) const;
    // The player's route for the video.
    Q_INVOKABLE QString videoRoute() const;

protected:
    void sendLike(qint64 id, ApiCallback done) override;

private:
    QVariantMap firstMedia(int type) const;
};
