/*
 * Joins the blocks with a space so that words of neighbouring blocks do not run together.
 */
#include "api/html_text.h"

#include "text/html_blocks.h"

#include <QStringList>

QString HtmlText::of(const QString &html)
{
    QStringList parts;
    for (const HtmlBlocks::Block &block : HtmlBlocks::parse(html))
        parts.append(block.plainText());
    return parts.join(QLatin1Char(' ')).simplified();
}
