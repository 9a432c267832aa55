#pragma once

#include "text/html_blocks.h"
#include "text/image_preview.h"

#include <QAbstractListModel>

// A body's blocks for a list view with a delegate chooser over "kind". Setting html reads the
// body on a worker thread (a long or badly nested body takes longer than a frame); the rows
// change in one reset when it is done, and a body set meanwhile replaces the one being read.
class HtmlBlocksModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString html READ html WRITE setHtml NOTIFY htmlChanged)
    Q_PROPERTY(bool reading READ reading NOTIFY readingChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles {
        KindRole = Qt::UserRole + 1, // "paragraph", "heading", "listItem", "code", "rule", "image", "chips", "video"
        HtmlRole,                    // the text as rich text, every body character escaped
        TextRole,                    // the text as plain text
        RunsRole,                    // the text as a list of {text, href, color, bold, italic, underline, strike, code}
        LevelRole,                   // heading level 1-6; list depth from 1
        QuoteLevelRole,              // how many block quotes hold the block
        OrderedRole,                 // list item of a numbered list
        MarkerRole,                  // list marker ("•", "2."), empty on an item's later blocks
        SrcRole,                     // picture or video address
        ClsRole,                     // picture "class"; with one, a tap opens router instead of the viewer
        RouterRole,                  // picture route record as JSON text
        PicRole,                     // video cover
        WidthRole,                   // picture size given by the body, 0 when not given
        HeightRole,
        ChipsRole,                   // list of {text, router}
    };
    Q_ENUM(Roles)

    explicit HtmlBlocksModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString html() const { return m_html; }
    void setHtml(const QString &html);
    bool reading() const { return m_reading; }
    int count() const { return int(m_blocks.size()); }

    const QList<HtmlBlocks::Block> &blocks() const { return m_blocks; }

    // The viewer's record for a tapped in-text picture ({"resources", "index"}), -1 as index
    // when the picture is not in the list.
    Q_INVOKABLE QVariantMap previewRecord(const QString &src) const;
    // The route record of a chip's or picture's router text for Utils.openRoute; empty (which
    // opens nothing) when the text is not a route record.
    Q_INVOKABLE QVariantMap routeRecord(const QString &router) const;

signals:
    void htmlChanged();
    void readingChanged();
    void countChanged();

private:
    struct Read
    {
        QList<HtmlBlocks::Block> blocks;
        ImagePreview preview;
    };
    void apply(const Read &read);
    void setReading(bool reading);

    QString m_html;
    QList<HtmlBlocks::Block> m_blocks;
    ImagePreview m_preview;
    quint64 m_generation = 0;
    bool m_reading = false;
};
