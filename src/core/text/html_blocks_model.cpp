/*
 * Serves a body's blocks as list rows, with parsing kept off the interface thread. Setting html
 * stores the text, marks the model as reading and starts a worker that builds the blocks and the
 * picture preview together. The result comes back through a future watcher and replaces both in
 * one model reset, so rows and preview belong to the same body. Until then the rows of the
 * previous body stay in place. A generation counter decides which result may be applied.
 */
#include "text/html_blocks_model.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// Run is a plain struct without meta-object data, so QML could not read its fields; a map makes
// them reachable by key.
QVariantList runMaps(const QList<HtmlBlocks::Run> &runs)
{
    QVariantList maps;
    maps.reserve(runs.size());
    for (const HtmlBlocks::Run &run : runs)
        maps.append(QVariantMap{{QStringLiteral("text"), run.text},
                                {QStringLiteral("href"), run.href},
                                {QStringLiteral("color"), run.color},
                                {QStringLiteral("bold"), run.bold},
                                {QStringLiteral("italic"), run.italic},
                                {QStringLiteral("underline"), run.underline},
                                {QStringLiteral("strike"), run.strike},
                                {QStringLiteral("code"), run.code}});
    return maps;
}

QVariantList chipMaps(const QList<HtmlBlocks::Chip> &chips)
{
    QVariantList maps;
    maps.reserve(chips.size());
    for (const HtmlBlocks::Chip &chip : chips)
        maps.append(QVariantMap{{QStringLiteral("text"), chip.text}, {QStringLiteral("router"), chip.router}});
    return maps;
}
} // namespace

HtmlBlocksModel::HtmlBlocksModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int HtmlBlocksModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_blocks.size());
}

QVariant HtmlBlocksModel::data(const QModelIndex &index, int role) const
{
    // Also turns away a row past the end, for which at() would assert.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HtmlBlocks::Block &block = m_blocks.at(index.row());
    switch (role) {
    case KindRole: return HtmlBlocks::kindName(block.kind);
    // Built anew on each call, as is the plain text; nothing is cached per row.
    case HtmlRole: return block.toHtml();
    case Qt::DisplayRole:
    case TextRole: return block.plainText();
    case RunsRole: return runMaps(block.runs);
    case LevelRole: return block.level;
    case QuoteLevelRole: return block.quoteLevel;
    case OrderedRole: return block.ordered;
    case MarkerRole: return block.marker;
    case SrcRole: return block.src;
    case ClsRole: return block.cls;
    case RouterRole: return block.router;
    case PicRole: return block.pic;
    case WidthRole: return block.width;
    case HeightRole: return block.height;
    case ChipsRole: return chipMaps(block.chips);
    default: return {};
    }
}

QHash<int, QByteArray> HtmlBlocksModel::roleNames() const
{
    return {
        {KindRole, "kind"},     {HtmlRole, "html"},       {TextRole, "text"},         {RunsRole, "runs"},
        {LevelRole, "level"},   {QuoteLevelRole, "quoteLevel"}, {OrderedRole, "ordered"}, {MarkerRole, "marker"},
        {SrcRole, "src"},       {ClsRole, "cls"},         {RouterRole, "router"},     {PicRole, "pic"},
        {WidthRole, "width"},   {HeightRole, "height"},   {ChipsRole, "chips"},
    };
}

void HtmlBlocksModel::setHtml(const QString &html)
{
    // A new model holds an empty html, so setting an empty body first starts no read.
    if (html == m_html)
        return;
    m_html = html;
    emit htmlChanged();
    // Set A, then B: A's read carries 1 and B's 2, so when A finishes the counter is already 2 and
    // its blocks are dropped. Reading stays true until B is applied.
    const quint64 generation = ++m_generation;
    setReading(true);
    // The watcher dies with the model, so a body still being read when the page closes is
    // read to its end and dropped.
    auto *watcher = new QFutureWatcher<Read>(this);
    // Connected before setFuture() so that a quick finish cannot be missed.
    connect(watcher, &QFutureWatcher<Read>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation == m_generation)
            apply(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([html] { return Read{HtmlBlocks::parse(html), ImagePreview::fromContent(html)}; }));
}

void HtmlBlocksModel::apply(const Read &read)
{
    // Compared before m_blocks is replaced: going from 5 blocks to 5 others resets the rows
    // without countChanged, from 5 to 7 emits it.
    const bool countChanges = read.blocks.size() != m_blocks.size();
    beginResetModel();
    m_blocks = read.blocks;
    m_preview = read.preview;
    endResetModel();
    // Comes after the reset, so whoever reacts to readingChanged already finds the new rows.
    setReading(false);
    if (countChanges)
        emit countChanged();
}

void HtmlBlocksModel::setReading(bool reading)
{
    if (reading == m_reading)
        return;
    m_reading = reading;
    emit readingChanged();
}

QVariantMap HtmlBlocksModel::previewRecord(const QString &src) const
{
    return m_preview.tapped(src).toMap();
}

QVariantMap HtmlBlocksModel::routeRecord(const QString &router) const
{
    return HtmlBlocks::routeRecord(router).value_or(QVariantMap());
}
