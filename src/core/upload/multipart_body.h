#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>

#include <memory>
#include <vector>

// A multipart form ("multipart/form-data") read straight from its pieces: text fields are held
// in memory, files are read from disk as the network asks for them, so a large video never
// sits in memory whole. The device is random-access with a known size, which lets the network
// stream it instead of buffering it.
class MultipartBody : public QIODevice
{
    Q_OBJECT
public:
    explicit MultipartBody(QObject *parent = nullptr);

    void addField(const QString &name, const QString &value);
    // False when the file cannot be opened.
    bool addFile(const QString &name, const QString &fileName, const QByteArray &contentType, const QString &path);
    // Closes the form and opens the device for reading.
    bool finish();

    // The request's content type, with the boundary.
    QByteArray contentType() const;

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Piece
    {
        QByteArray bytes;            // used when file is null
        std::unique_ptr<QFile> file;
        qint64 size = 0;
    };
    void addBytes(const QByteArray &bytes);
    QByteArray partHeader(const QString &name, const QString &fileName, const QByteArray &contentType) const;

    QByteArray m_boundary;
    std::vector<Piece> m_pieces;
    qint64 m_size = 0;
    qint64 m_offset = 0;
};
