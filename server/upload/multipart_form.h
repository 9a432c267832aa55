#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// A parsed multipart/form-data body: text fields and files by field name.
struct MultipartForm
{
    struct Part
    {
        QByteArray data;
        QString fileName; // empty for a text field
        QByteArray contentType;
    };
    QHash<QString, Part> parts;

    QString text(const QString &name) const { return QString::fromUtf8(parts.value(name).data); }
    // Nothing when the content type carries no boundary or the body is not well formed.
    static std::optional<MultipartForm> parse(const QByteArray &contentType, const QByteArray &body);
};
