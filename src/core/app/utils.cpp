/*
 * Gathers small shared helpers: text lookups passed on to the text table, random identifiers and
 * the layout switch. The layout flag starts as desktop and holds for the whole process until
 * setPhoneLayout() changes it.
 */
#include "app/utils.h"

#include "text/text_table.h"

#include <QRandomGenerator>

namespace {
bool s_phoneLayout = false;
}

QString Utils::txt(const QString &key)
{
    return TextTable::text(key);
}

bool Utils::loadJSON()
{
    return TextTable::load();
}

QString Utils::randomId()
{
    static const QLatin1String alphabet("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString id;
    id.reserve(16);
    auto *rng = QRandomGenerator::system();
    // bounded() excludes its argument, so the index runs from 0 to 61 over the 62 characters.
    for (int i = 0; i < 16; ++i)
        id.append(alphabet.at(rng->bounded(int(alphabet.size()))));
    return id;
}

bool Utils::isPC()
{
    return !s_phoneLayout;
}

void Utils::setPhoneLayout(bool phone)
{
    s_phoneLayout = phone;
}

void Utils::setStatusBar(bool /*isLight*/)
{
}
