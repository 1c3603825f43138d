#pragma once

#include <QString>
#include <initializer_list>

class QGridLayout;
class QHBoxLayout;
class QLayout;
class QVBoxLayout;
class QWidget;

// How the order window lays out its fields: the header's tabs, the line
// editor and the totals share these.
namespace orders {

// Label and field pairs in columns of a grid layout: put(row, column pair, caption, field).
class FieldGrid {
public:
    explicit FieldGrid(QGridLayout* grid) : m_grid(grid) {}
    void put(int row, int pair, const QString& caption, QWidget* field, int span = 1);
    void put(int row, int pair, const QString& caption, QLayout* fields);

private:
    QGridLayout* m_grid;
};

// Widgets side by side without margins, each with its stretch (none: 0).
QHBoxLayout* side(std::initializer_list<QWidget*> widgets, std::initializer_list<int> stretches = {});

// A caption over its field, for the line editor and the totals.
QVBoxLayout* over(const QString& caption, QWidget* field);

} // namespace orders
