/*
 * Small helpers that place captions and fields in Qt layouts; widgets and labels pass to the
 * layout's parent widget once it has one.
 */
#include "orders/OrderFormLayout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orders {

void FieldGrid::put(int row, int pair, const QString& caption, QWidget* field, int span)
{
    // Pair 1 uses grid columns 2 and 3; span counts grid columns, captions included, not pairs.
    m_grid->addWidget(new QLabel(caption), row, pair * 2);
    m_grid->addWidget(field, row, pair * 2 + 1, 1, span);
}

void FieldGrid::put(int row, int pair, const QString& caption, QLayout* fields)
{
    m_grid->addWidget(new QLabel(caption), row, pair * 2);
    m_grid->addLayout(fields, row, pair * 2 + 1);
}

QHBoxLayout* side(std::initializer_list<QWidget*> widgets, std::initializer_list<int> stretches)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto s = stretches.begin();
    // Widgets past the end of the stretch list get 0: three widgets with {1} get 1, 0 and 0.
    for (QWidget* w : widgets)
        row->addWidget(w, s != stretches.end() ? *s++ : 0);
    return row;
}

QVBoxLayout* over(const QString& caption, QWidget* field)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(new QLabel(caption));
    column->addWidget(field);
    return column;
}

} // namespace orders
