/*
 * Keeps the ordered list of attachments and uploads its pictures. Each entry has an id that is not
 * reused and a status: a picture starts as Uploading and ends as Done or Failed, while a video
 * arrives already Done. Callers address entries by index, but upload callbacks and sent marks use
 * ids, because indexes shift when entries go. The list can therefore change freely while uploads
 * run.
 */
#include "common/inputs/photo_attachments.h"

#include "app/app_global.h"
#include "common/picture_upload.h"

#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <algorithm>

namespace {
QString statusName(int status)
{
    // The order must match the values of Status, which are used as indexes; a value outside the
    // list gives an empty string.
    static const QStringList names = {QStringLiteral("uploading"), QStringLiteral("failed"), QStringLiteral("done")};
    return names.value(status);
}

// A picture that cannot be decoded still goes, as 100 × 100.
QSize pictureSize(const QString &path)
{
    const QSize size = QImageReader(path).size();
    return size.isValid() && !size.isEmpty() ? size : QSize(100, 100);
}
} // namespace

PhotoAttachments::PhotoAttachments(QObject *parent)
    : QObject(parent)
{
}

QVariantList PhotoAttachments::list() const
{
    QVariantList out;
    for (const Entry &entry : m_entries) {
        QVariantMap shown = entry.record;
        shown.insert(QStringLiteral("status"), statusName(int(entry.status)));
        // Only pictures have a local path. Their record is still empty until the upload is stored,
        // so the type is added here; a video's type is already in its record.
        if (!entry.path.isEmpty()) {
            shown.insert(QStringLiteral("type"), 1);
            shown.insert(QStringLiteral("preview"), QUrl::fromLocalFile(entry.path).toString());
        }
        out.append(shown);
    }
    return out;
}

bool PhotoAttachments::uploading() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [](const Entry &e) { return e.status == Status::Uploading; });
}

bool PhotoAttachments::failed() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [](const Entry &e) { return e.status == Status::Failed; });
}

QString PhotoAttachments::recordsJson() const
{
    QJsonArray records;
    for (const Entry &entry : m_entries) {
        // Pictures still uploading or failed have no stored address to send, so they are left out.
        if (entry.status == Status::Done)
            records.append(QJsonObject::fromVariantMap(entry.record));
    }
    return QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact));
}

void PhotoAttachments::markSent(bool carried)
{
    // Marks from an earlier send are dropped first; otherwise a send that failed could have its
    // attachments removed by the success of a later one.
    m_sent.clear();
    for (const Entry &entry : m_entries) {
        if (carried && entry.status == Status::Done)
            m_sent.insert(entry.id);
    }
}

void PhotoAttachments::removeSent()
{
    // Pictures picked while the comment was on its way stay for the next one.
    const auto gone = std::remove_if(m_entries.begin(), m_entries.end(), [this](const Entry &e) { return m_sent.contains(e.id); });
    if (gone == m_entries.end())
        return;
    // The rest keep their order: if ids 1 and 2 were sent and 3 was added meanwhile, 3 alone
    // remains.
    m_entries.erase(gone, m_entries.end());
    emit changed();
}

void PhotoAttachments::addPicture(const SelectedFile &file)
{
    // The entry must be in the list before upload() runs, since that looks up the path by id.
    m_entries.append(Entry{m_nextId++, file.path, Status::Uploading, {}});
    emit changed();
    upload(m_entries.last().id);
}

void PhotoAttachments::addVideo(const QVariantMap &record)
{
    m_entries.append(Entry{m_nextId++, QString(), Status::Done, record});
    emit changed();
}

void PhotoAttachments::retry(int index)
{
    // Only a failed entry may start again, so repeated taps do not upload the same picture twice.
    if (index < 0 || index >= m_entries.size() || m_entries[index].status != Status::Failed)
        return;
    m_entries[index].status = Status::Uploading;
    emit changed();
    upload(m_entries[index].id);
}

void PhotoAttachments::remove(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    // A running upload is not stopped; when it ends, its callback no longer finds the id and does
    // nothing.
    m_entries.removeAt(index);
    emit changed();
}

void PhotoAttachments::clear()
{
    if (m_entries.isEmpty())
        return;
    m_entries.clear();
    emit changed();
}

// The pointer leads into m_entries, so it must not be kept across a change to the list.
PhotoAttachments::Entry *PhotoAttachments::find(quint64 id)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry &e) { return e.id == id; });
    return it == m_entries.end() ? nullptr : &*it;
}

void PhotoAttachments::upload(quint64 id)
{
    const QString path = find(id)->path;
    // The callback keeps the id and a copy of the path, not the entry, which may have moved or
    // gone by then. Its text is the stored path on success and the reason on failure.
    PictureUpload::upload(SelectedFile::fromPath(path), this, [this, id, path](bool stored, const QString &pathOrReason) {
        // Removed, or the list emptied by a change of mode, meanwhile: nothing to mark.
        Entry *entry = find(id);
        if (!entry)
            return;
        if (stored) {
            const QSize size = pictureSize(path);
            entry->record = {{QStringLiteral("media_url"), pathOrReason},
                             {QStringLiteral("cover"), AppGlobal::imgBase + pathOrReason},
                             {QStringLiteral("thumb_width"), size.width()},
                             {QStringLiteral("thumb_height"), size.height()},
                             {QStringLiteral("type"), 1}};
        }
        // The record is filled before the entry becomes Done, and the status is set before either
        // signal: a listener to uploadEnded that asks uploading() must no longer count this
        // picture.
        entry->status = stored ? Status::Done : Status::Failed;
        emit changed();
        emit uploadEnded(stored, stored ? QString() : pathOrReason);
    });
}
