#pragma once

#include <QString>

namespace HtmlText {
// The text of a stored HTML body as its reader reads it: entities decoded, pictures, videos
// and markup gone, blanks folded to single spaces. Excerpts are cut from it and search reads
// it, so that neither ever shows or finds a tag, an attribute or an address.
QString of(const QString &html);
} // namespace HtmlText
