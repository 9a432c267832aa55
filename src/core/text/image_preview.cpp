#include "text/image_preview.h"

#include <QJsonDocument>
#include <QRegularExpression>

ImagePreview ImagePreview::fromContent(const QString &content)
{
    // Both expressions are kept as the pages have always written them, odd classes included:
    // the second one's classes hold the letters of "&amp;".
    static const QRegularExpression imgTag(QStringLiteral(R"re((<img[^>]+src="((?:https?:)?\/\/[^"]+)"[^>]*?>))re"));
    static const QRegularExpression address(QStringLiteral(
        R"re((http|ftp|https):\/\/[\w\-_]+(\.[\w\-_]+)+([\w\-\.,@?^=%&amp;:/~\+#]*[\w\-\@?^=%&amp;/~\+#])?)re"));
    ImagePreview preview;
    for (auto tags = imgTag.globalMatch(content); tags.hasNext();)
        preview.resources.append(address.match(tags.next().captured(1)).captured(0));
    return preview;
}

ImagePreview ImagePreview::tapped(const QString &src) const
{
    return {resources, int(resources.indexOf(src))};
}

QVariantMap ImagePreview::toMap() const
{
    return {{QStringLiteral("resources"), resources}, {QStringLiteral("index"), index}};
}

QByteArray ImagePreview::toJson() const
{
    return QJsonDocument::fromVariant(toMap()).toJson(QJsonDocument::Compact);
}
