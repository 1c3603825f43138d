#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

// The refusal of a save that lacks what it requires: it names the fields
// the clerk left empty, not every field the window requires, by their
// captions in the order the window shows them.
namespace format {

// "Customer is required.", "Customer and Invoice are required.",
// "Customer, Invoice and Type are required."; empty when nothing is missing.
// A field named in words begins the sentence with a capital ("An applied
// invoice is required.").
QString requiredText(const QStringList& missing);

// The title of its box.
QString requiredTitle();

// The captions of the fields that are not filled, in the order given:
// missingFields({{u"Customer"_s, !customer.isEmpty()}, {u"Type"_s, !type.isEmpty()}}).
QStringList missingFields(std::initializer_list<std::pair<QString, bool>> filled);

} // namespace format
