#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QVariant>

#include <functional>

// The fields a list's rows show, declared once by the page's record type. Each field becomes a
// role of its own, named as the delegate reads it, so a delegate binds only to what it shows and
// an edit after an action ("is_like", "like_num") reports only the roles it changed. Only the
// declared fields are kept for each row: a list of 1,500 cards should not carry every key the
// server sends.
//
//     const ListFields fields = ListFields()
//         .keys({"id", "title", "thumb", "is_like"})
//         .key("like_num", 0)
//         .derived("cover", [](const QJsonObject &record) { return pickCover(record); });
class ListFields
{
public:
    using Reader = std::function<QVariant(const QJsonObject &record)>;

    struct Field
    {
        QByteArray role;
        Reader read;
    };

    // A field read as it is from the record's key of the same name; fallback stands in when the
    // key is absent or null (a count the server leaves out reads as 0, not undefined).
    ListFields &key(const char *key, const QVariant &fallback = {});
    ListFields &keys(std::initializer_list<const char *> keys);
    // A field worked out from the whole record: a cover picked out of "fields", an author's
    // name out of "author", or a key renamed where its name cannot be a QML property ("id").
    ListFields &derived(const char *role, Reader read);

    qsizetype size() const { return m_fields.size(); }
    const Field &at(qsizetype i) const { return m_fields.at(i); }
    // The position of a role, -1 when it is not declared.
    qsizetype indexOf(QByteArrayView role) const;

private:
    QList<Field> m_fields;
};
