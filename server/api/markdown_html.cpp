#include "api/markdown_html.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
QString inlineMarkup(QString text)
{
    text = text.toHtmlEscaped();
    static const QList<QPair<QRegularExpression, QString>> rules = {
        {QRegularExpression(QStringLiteral("!\\[([^\\]]*)\\]\\((https?://[^\\s)\"]+)\\)")),
         QStringLiteral("<img src=\"\\2\" alt=\"\\1\">")},
        {QRegularExpression(QStringLiteral("\\[([^\\]]+)\\]\\((https?://[^\\s)\"]+)\\)")), QStringLiteral("<a href=\"\\2\">\\1</a>")},
        {QRegularExpression(QStringLiteral("`([^`]+)`")), QStringLiteral("<code>\\1</code>")},
        {QRegularExpression(QStringLiteral("\\*\\*\\*(.+?)\\*\\*\\*")), QStringLiteral("<strong><em>\\1</em></strong>")},
        {QRegularExpression(QStringLiteral("\\*\\*(.+?)\\*\\*")), QStringLiteral("<strong>\\1</strong>")},
        {QRegularExpression(QStringLiteral("\\*(.+?)\\*")), QStringLiteral("<em>\\1</em>")},
        {QRegularExpression(QStringLiteral("~~(.+?)~~")), QStringLiteral("<del>\\1</del>")},
    };
    for (const auto &rule : rules)
        text.replace(rule.first, rule.second);
    return text;
}
} // namespace

QString MarkdownHtml::toHtml(const QString &markdown)
{
    static const QRegularExpression heading(QStringLiteral("^(#{1,6})\\s+(.*)$"));
    static const QRegularExpression bullet(QStringLiteral("^\\s*[-*+]\\s+(.*)$"));
    static const QRegularExpression numbered(QStringLiteral("^\\s*\\d+\\.\\s+(.*)$"));
    QString html;
    QString openList;
    bool inCode = false;
    const auto closeList = [&] {
        if (!openList.isEmpty())
            html += QStringLiteral("</%1>").arg(openList);
        openList.clear();
    };
    for (const QString &line : markdown.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("```"))) {
            closeList();
            html += inCode ? QStringLiteral("</code></pre>") : QStringLiteral("<pre><code>");
            inCode = !inCode;
            continue;
        }
        if (inCode) {
            html += line.toHtmlEscaped() + QLatin1Char('\n');
            continue;
        }
        const QString trimmed = line.trimmed();
        QRegularExpressionMatch m;
        const QString listKind = (m = bullet.match(line)).hasMatch() ? QStringLiteral("ul")
                                 : (m = numbered.match(line)).hasMatch() ? QStringLiteral("ol") : QString();
        if (!listKind.isEmpty()) {
            if (openList != listKind) {
                closeList();
                html += QStringLiteral("<%1>").arg(listKind);
                openList = listKind;
            }
            html += QStringLiteral("<li>%1</li>").arg(inlineMarkup(m.captured(1)));
            continue;
        }
        closeList();
        if (trimmed.isEmpty())
            continue;
        if ((m = heading.match(trimmed)).hasMatch())
            html += QStringLiteral("<h%1>%2</h%1>").arg(m.captured(1).size()).arg(inlineMarkup(m.captured(2)));
        else if (trimmed == QLatin1String("---") || trimmed == QLatin1String("***"))
            html += QStringLiteral("<hr>");
        else if (trimmed.startsWith(QLatin1Char('>')))
            html += QStringLiteral("<blockquote>%1</blockquote>").arg(inlineMarkup(trimmed.mid(1).trimmed()));
        else
            html += QStringLiteral("<p>%1</p>").arg(inlineMarkup(trimmed));
    }
    closeList();
    if (inCode)
        html += QStringLiteral("</code></pre>");
    return html;
}
