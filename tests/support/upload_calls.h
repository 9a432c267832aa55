#pragma once

#include "net_reply.h"

#include <QList>
#include <QPair>
#include <QString>

// The upload client's calls as the client makes them, signed with the given keys.
// A multipart form: text fields in order, then the file.
HttpReply postForm(const QString &url, const QList<QPair<QByteArray, QByteArray>> &fields, const QByteArray &fileField,
                   const QString &fileName, const QByteArray &contentType, const QByteArray &file);
// tamper spoils the signature.
HttpReply uploadPicture(const QString &url, const QString &key, const QByteArray &file, const QString &fileName,
                        bool tamper = false);
HttpReply uploadVideo(const QString &url, const QString &key, const QByteArray &file, const QString &uploader);
HttpReply putVideo(const QString &url, const QByteArray &body);
// The deployment's video uploader identifier.
QString videoUploaderId();
