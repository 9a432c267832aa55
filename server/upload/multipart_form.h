#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

class QIODevice;

// A multipart/form-data body read in pieces from a device (the spool file of an upload): text
// fields come out in memory, files as the place of their bytes in the body, so that a large
// upload is never held in memory.
struct MultipartForm
{
    struct Part
    {
        QString fileName; // empty for a text field
        QByteArray contentType;
        QByteArray text;   // a text field's value, when it is of a text field's size
        qint64 offset = 0; // where the part's bytes lie in the body
        qint64 length = 0;
    };
    QHash<QString, Part> parts;

    QString text(const QString &name) const { return QString::fromUtf8(parts.value(name).text); }
    // Nothing when the content type carries no boundary, the body is not well formed, or it
    // holds more parts than a form of ours has.
    static std::optional<MultipartForm> read(const QByteArray &contentType, QIODevice &body);
};
