#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVariantMap>

// The picture list that a body's in-text pictures open in the viewer: {"resources": the
// addresses of the body's img tags in document order, "index": the one shown first}.
struct ImagePreview
{
    QStringList resources;
    int index = 0;

    // The addresses of a body's img tags, read from its source text as the pages always have:
    // only double-quoted absolute or protocol-relative "src" count, and each tag gives the first
    // web or ftp address written anywhere in it (empty when there is none). Addresses stay as
    // written in the source, entities included.
    static ImagePreview fromContent(const QString &content);

    // The record to open for a tapped picture: index is src's place among the resources, -1
    // when it is not one of them.
    ImagePreview tapped(const QString &src) const;

    QVariantMap toMap() const;
    QByteArray toJson() const;
};
