#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

class KvBox;

// What the writer has typed into an editor so far.
struct ArticleDraft
{
    QString title;
    QString body;
    QString cover; // the uploaded cover's path
    QStringList tags;
    // What another editor keeps beside these (the new post: its topic record and audience).
    QVariantMap extra = {};

    bool isEmpty() const
    {
        return title.isEmpty() && body.isEmpty() && cover.isEmpty() && tags.isEmpty() && extra.isEmpty();
    }
    QVariantMap toMap() const;
    static ArticleDraft fromMap(const QVariantMap &map);
    // The small JSON record kept in the box.
    QString toJson() const;
    static ArticleDraft fromJson(const QString &json);
    bool operator==(const ArticleDraft &) const = default;
};

// Keeps a named draft in the main box so that a closed page, a crash or a killed process never
// loses what was typed. Changes are written once typing pauses (a burst of keystrokes costs one
// write), and at once on flush() and when the keeper goes away. A draft that is published or
// thrown away is cleared; an empty draft is no draft.
class DraftKeeper : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultDelayMs = 500;

    // box must outlive the keeper; without a box the draft lives in memory only. name tells
    // apart the drafts of different editors.
    DraftKeeper(KvBox *box, const QString &name, QObject *parent = nullptr, int delayMs = defaultDelayMs);
    ~DraftKeeper() override;

    // The box key that holds the draft of that name.
    static QString keyFor(const QString &name);

    // A draft left by an earlier session (or written since), to offer back when the editor opens.
    bool hasDraft() const { return !m_draft.isEmpty(); }
    ArticleDraft draft() const { return m_draft; }

    // The editor's fields changed; written after the delay unless another change comes first.
    void update(const ArticleDraft &draft);
    // Writes a pending change now.
    void flush();
    // Forgets the draft, pending change included (after a successful publish, or when the
    // writer throws it away).
    void clear();

    bool pending() const { return m_pending; }

signals:
    // A change reached the box.
    void written();

private:
    void write();

    KvBox *m_box;
    QString m_key;
    ArticleDraft m_draft;
    bool m_pending = false;
    QTimer m_timer;
};
