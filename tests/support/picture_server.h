#pragma once

#include "test_http_server.h"

#include <QImage>

// A picture host on 127.0.0.1 serving enciphered pictures, as the content servers do, and a
// few broken answers: "/missing.png" (404), "/empty.png" (an empty 200), "/garbage.png" (bytes
// that do not decipher) and "/text.png" (deciphers, but is no picture).
class PictureServer : public TestHttpServer
{
public:
    PictureServer();
    // Serves a w × h PNG of one colour at path, enciphered.
    QByteArray addPicture(const QString &path, int w, int h, QColor colour = QColor(0xF6, 0x4A, 0x52));
    // Serves the image as a PNG at path, enciphered.
    QByteArray addImage(const QString &path, const QImage &image);
    void addBytes(const QString &path, const QByteArray &plain);
    int fetchesOf(const QString &path) const { return int(requestsTo(path).size()); }
};

// A two-frame animated GIF (red, then blue; 8 × 8).
QByteArray animatedGif();
