#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace report {

enum class Symbology { Code39, Code128 };

// A one-row bar code: each bar's left and right edge as fractions of the
// symbol's width, and the human-readable text the symbology prints with it.
struct BarcodePattern {
    std::vector<std::pair<double, double>> bars;
    QString text;
};

// Encodes `data` through zint. Throws report::Error with zint's reason when
// the symbology cannot hold the data (Code 39 takes upper-case letters,
// digits and " -.$/+%").
BarcodePattern encodeBarcode(Symbology symbology, const QString& data);

} // namespace report
