#pragma once

#include <QByteArray>
#include <QString>

// Demo pictures drawn from their address alone: the same address always gives the same
// picture (gradient, shapes and a title), so nothing needs to be stored until it is asked for.
namespace PicturePainter {
// The sizes the demo content asks for, and no others: any address can be requested, so an open
// size would let anyone make the server draw and keep pictures of many megabytes.
bool drawsSize(int width, int height);
// The encoded picture (JPEG, PNG or animated GIF by extension); empty when the size or the
// extension is not one this server draws.
QByteArray draw(int width, int height, const QString &name, const QString &extension);
}
