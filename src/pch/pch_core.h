#pragma once
// The precompiled header of the widget-free targets: Qt Core and Sql only.
#include <QtCore>
#include <QtSql>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>
