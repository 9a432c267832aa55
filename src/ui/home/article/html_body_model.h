#pragma once

#include "text/html_blocks_model.h"

#include <QQmlEngine>

// A body's block list as HtmlBody draws it. A type of this module (not a foreign one) so that
// the QML compiler knows it as an object it can create and pass to a Repeater.
class HtmlBodyModel : public HtmlBlocksModel
{
    Q_OBJECT
    QML_ELEMENT
public:
    using HtmlBlocksModel::HtmlBlocksModel;
};
