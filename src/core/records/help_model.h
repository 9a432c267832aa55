#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One question and its answer on the help page.
struct ItemsModel
{
    qint64 id = 0, status = 0, type = 0, views = 0;
    QString question, answer, createdAt, updatedAt;

    static std::optional<ItemsModel> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const ItemsModel &) const = default;
};

// A named group of help questions.
struct HelpModel
{
    QList<ItemsModel> items;
    qint64 type = 0;
    QString name;

    static std::optional<HelpModel> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const HelpModel &) const = default;
};
