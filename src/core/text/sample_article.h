#pragma once

#include <QString>

// The article the editor loads on request, to show a writer what the body's markdown can hold:
// every heading level, code, emphasis, a quote, nested lists, a link, task items, a divider, a
// table, a picture and a video marker.
namespace SampleArticle {
QString text();
}
