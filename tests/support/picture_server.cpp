/*
 * Fills the routes of a test HTTP server with picture answers. addPicture paints an image,
 * addImage encodes it as PNG in memory, and addBytes enciphers the bytes and registers them, each
 * calling the next. Both picture methods return the plain PNG, so a test can compare it with what
 * a client deciphered.
 */
#include "picture_server.h"

#include "net/encdecrypt.h"

#include <QBuffer>

PictureServer::PictureServer()
{
    // These three go straight to on(), so their bodies are sent as they stand; only /text.png
    // passes through addBytes and is enciphered.
    on("/missing.png", Response{404, "not found", "text/plain"});
    on("/empty.png", Response{200, {}, "image/png"});
    on("/garbage.png", Response{200, QByteArray(1000, 'g'), "image/png"});
    addBytes("/text.png", "this is not a picture");
}

QByteArray PictureServer::addPicture(const QString &path, int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the fill has to set them all.
    image.fill(colour);
    return addImage(path, image);
}

QByteArray PictureServer::addImage(const QString &path, const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The buffer writes straight into png, which is therefore complete once save() returns, with
    // the buffer still open.
    image.save(&buffer, "PNG");
    addBytes(path, png);
    return png;
}

void PictureServer::addBytes(const QString &path, const QByteArray &plain)
{
    on(path, Response{200, EncDecrypt::encryptImage(plain), "application/octet-stream"});
}

QByteArray animatedGif()
{
    return QByteArray::fromBase64(
        "R0lGODlhCAAIAPcfMQAAACQAAEgAAGwAAJAAALQAANgAAPwAAAAkACQkAEgkAGwkAJAkALQkANgkAPwkAABIACRIAEhIAGxIAJBIALRIANhI"
        "APxIAABsACRsAEhsAGxsAJBsALRsANhsAPxsAACQACSQAEiQAGyQAJCQALSQANiQAPyQAAC0ACS0AEi0AGy0AJC0ALS0ANi0APy0AADYACTY"
        "AEjYAGzYAJDYALTYANjYAPzYAAD8ACT8AEj8AGz8AJD8ALT8ANj8APz8AAAAVSQAVUgAVWwAVZAAVbQAVdgAVfwAVQAkVSQkVUgkVWwkVZAk"
        "VbQkVdgkVfwkVQBIVSRIVUhIVWxIVZBIVbRIVdhIVfxIVQBsVSRsVUhsVWxsVZBsVbRsVdhsVfxsVQCQVSSQVUiQVWyQVZCQVbSQVdiQVfyQ"
        "VQC0VSS0VUi0VWy0VZC0VbS0Vdi0Vfy0VQDYVSTYVUjYVWzYVZDYVbTYVdjYVfzYVQD8VST8VUj8VWz8VZD8VbT8Vdj8Vfz8VQAAqiQAqkgA"
        "qmwAqpAAqrQAqtgAqvwAqgAkqiQkqkgkqmwkqpAkqrQkqtgkqvwkqgBIqiRIqkhIqmxIqpBIqrRIqthIqvxIqgBsqiRsqkhsqmxsqpBsqrRs"
        "qthsqvxsqgCQqiSQqkiQqmyQqpCQqrSQqtiQqvyQqgC0qiS0qki0qmy0qpC0qrS0qti0qvy0qgDYqiTYqkjYqmzYqpDYqrTYqtjYqvzYqgD8"
        "qiT8qkj8qmz8qpD8qrT8qtj8qvz8qgAA/yQA/0gA/2wA/5AA/7QA/9gA//wA/wAk/yQk/0gk/2wk/5Ak/7Qk/9gk//wk/wBI/yRI/0hI/2xI"
        "/5BI/7RI/9hI//xI/wBs/yRs/0hs/2xs/5Bs/7Rs/9hs//xs/wCQ/ySQ/0iQ/2yQ/5CQ/7SQ/9iQ//yQ/wC0/yS0/0i0/2y0/5C0/7S0/9i0"
        "//y0/wDY/yTY/0jY/2zY/5DY/7TY/9jY//zY/wD8/yT8/0j8/2z8/5D8/7T8/9j8//z8/yH/C05FVFNDQVBFMi4wAwEAAAAh+QQEMgAfACwA"
        "AAAACAAIAAAIFAAPCBxIsKDBgQYOKlzI8EBCgQEBACH5BAUyAAAALAAAAAAIAAgAAAgRAAEBG0iwoMGDCBEKTMiQYUAAOw==");
}
