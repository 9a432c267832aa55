/*
 * Converts drafts to maps and JSON and delays their saving. An update only replaces the draft in
 * memory, marks it pending and restarts the timer. The timer, flush(), clear() and the destructor
 * all end in write(), which alone touches the box after construction and drops the pending mark
 * once the box accepts.
 */
#include "store/draft_keeper.h"

#include "store/kv_box.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kTitle = QStringLiteral("title");
const QString kBody = QStringLiteral("body");
const QString kCover = QStringLiteral("cover");
const QString kTags = QStringLiteral("tags");
const QString kExtra = QStringLiteral("extra");
} // namespace

QVariantMap ArticleDraft::toMap() const
{
    QVariantMap map{{kTitle, title}, {kBody, body}, {kCover, cover}, {kTags, tags}};
    if (!extra.isEmpty())
        map.insert(kExtra, extra);
    return map;
}

ArticleDraft ArticleDraft::fromMap(const QVariantMap &map)
{
    return {map.value(kTitle).toString(), map.value(kBody).toString(), map.value(kCover).toString(),
            map.value(kTags).toStringList(), map.value(kExtra).toMap()};
}

QString ArticleDraft::toJson() const
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(toMap())).toJson(QJsonDocument::Compact));
}

ArticleDraft ArticleDraft::fromJson(const QString &json)
{
    // Absent or unreadable text parses to an empty object and so to an empty draft, not an error.
    const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
    ArticleDraft draft{object.value(kTitle).toString(), object.value(kBody).toString(), object.value(kCover).toString(), {},
                       object.value(kExtra).toObject().toVariantMap()};
    for (const QJsonValue &tag : object.value(kTags).toArray()) {
        if (tag.isString())
            draft.tags.append(tag.toString());
    }
    return draft;
}

DraftKeeper::DraftKeeper(KvBox *box, const QString &name, QObject *parent, int delayMs)
    : QObject(parent)
    , m_box(box)
    , m_key(keyFor(name))
{
    if (m_box)
        m_draft = ArticleDraft::fromJson(m_box->text(m_key));
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, &DraftKeeper::write);
}

DraftKeeper::~DraftKeeper()
{
    flush();
}

QString DraftKeeper::keyFor(const QString &name)
{
    return QStringLiteral("draft_") + name;
}

void DraftKeeper::update(const ArticleDraft &draft)
{
    // An equal draft is skipped only when nothing is pending; after a refused write, the same
    // draft starts the timer again.
    if (draft == m_draft && !m_pending)
        return;
    m_draft = draft;
    m_pending = true;
    // Starting a running timer restarts it: with a 500 ms delay, changes at 0, 300 and 600 ms
    // cause one write at 1100 ms.
    m_timer.start();
}

void DraftKeeper::flush()
{
    if (m_pending)
        write();
}

void DraftKeeper::clear()
{
    m_draft = {};
    // Set before writing, so a refused removal is tried again by a later flush().
    m_pending = true;
    write();
}

void DraftKeeper::write()
{
    // flush() and clear() arrive here without the timer, whose later timeout would write a second
    // time.
    m_timer.stop();
    if (!m_box) {
        m_pending = false;
        return;
    }
    const bool stored = m_draft.isEmpty() ? m_box->remove(m_key) : m_box->put(m_key, m_draft.toJson());
    // A refused write stays pending, so the next change or the keeper's end tries again.
    if (!stored)
        return;
    m_pending = false;
    emit written();
}
