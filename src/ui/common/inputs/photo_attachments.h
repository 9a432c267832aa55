#pragma once

#include "upload/selected_file.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

// The attachments of the photo bar. A picture stands in the bar from the moment it is picked
// and uploads at once; a failed upload leaves it marked failed until it is retried or removed.
// A video comes in already uploaded (its upload runs under the progress overlay).
class PhotoAttachments : public QObject
{
    Q_OBJECT
public:
    explicit PhotoAttachments(QObject *parent = nullptr);

    // For the strip: each attachment's record with "status" ("uploading", "failed", "done")
    // and, for a picture, "preview", the picked file's address: the very picture, drawn
    // without fetching it back.
    QVariantList list() const;
    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool uploading() const;
    bool failed() const;

    // The uploaded records as the comment carries them, a JSON array ("[]" when none).
    QString recordsJson() const;
    // Marks what a send carries now (nothing when it carries no attachments), so that a
    // successful send takes only those away.
    void markSent(bool carried);
    void removeSent();

    void addPicture(const SelectedFile &file);
    void addVideo(const QVariantMap &record);
    void retry(int index);
    void remove(int index);
    void clear();

signals:
    void changed();
    // A picture's upload ended: stored, or not with the reason to tell the user.
    void uploadEnded(bool stored, const QString &reason);

private:
    enum class Status { Uploading, Failed, Done };
    struct Entry
    {
        quint64 id = 0; // finds the entry when its upload answers; the list may change meanwhile
        QString path;   // the picked picture, for the preview and a retry; empty for a video
        Status status = Status::Done;
        QVariantMap record;
    };

    void upload(quint64 id);
    Entry *find(quint64 id);

    QList<Entry> m_entries;
    quint64 m_nextId = 1;
    QSet<quint64> m_sent;
};
