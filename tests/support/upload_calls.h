#pragma once

#include "net_reply.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

// The upload client's calls as the client makes them, signed with the given keys.
// A multipart form: text fields in order, then the file.
HttpReply postForm(const QString &url, const QList<QPair<QByteArray, QByteArray>> &fields, const QByteArray &fileField,
                   const QString &fileName, const QByteArray &contentType, const QByteArray &file);
// tamper spoils the signature; signedAt is the moment the client signs, in milliseconds.
HttpReply uploadPicture(const QString &url, const QString &key, const QByteArray &file, const QString &fileName,
                        bool tamper = false, qint64 signedAt = QDateTime::currentMSecsSinceEpoch());
HttpReply uploadVideo(const QString &url, const QString &key, const QByteArray &file, const QString &uploader,
                      qint64 signedAt = QDateTime::currentMSecsSinceEpoch());
HttpReply putVideo(const QString &url, const QByteArray &body);
// The deployment's video uploader identifier.
QString videoUploaderId();
