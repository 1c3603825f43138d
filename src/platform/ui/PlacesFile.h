#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

namespace ui {

// Writes each value under its key in the file that keeps where the windows
// were left (Workspace::placesFile()), unless the file holds it already.
void keepInPlacesFile(const QList<std::pair<QString, QVariant>>& values);

} // namespace ui
