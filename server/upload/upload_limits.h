#pragma once

#include <QtGlobal>

// How large an upload may be. The defaults are the client's own checks, so that everything it
// lets through is taken: pictures up to 1,024,000 bytes, videos up to 500 MiB (its article
// editor's limit, the largest it has).
struct UploadLimits
{
    static constexpr qint64 defaultPictureBytes = 1024000;
    static constexpr qint64 defaultVideoBytes = 500ll * 1024 * 1024;
    // What a multipart form adds around its file: fields, part headers, boundaries.
    static constexpr qint64 formOverheadBytes = 64 * 1024;

    qint64 pictureBytes = defaultPictureBytes;
    qint64 videoBytes = defaultVideoBytes;
};
