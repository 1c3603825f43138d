#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace core {

// An entry of a list the user chooses from: the text it shows and the key
// the choice stands for (a row's ID).
struct ListEntry {
    QString text;
    QVariant key;
};

} // namespace core
