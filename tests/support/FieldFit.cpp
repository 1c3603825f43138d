/*
 * Measures entry texts with the box's own font and asks its style and its popup's list how much
 * width they leave for text, so the results can be compared directly.
 */
#include "FieldFit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace testing_support {

int widestEntry(const QComboBox* box)
{
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    return widest;
}

int shownTextRoom(const QComboBox* box)
{
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    opt.frame = box->hasFrame();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    return field.width();
}

int popupTextRoom(QComboBox* box)
{
    box->showPopup();
    QAbstractItemView* list = box->view();
    // The list's width less what its items' cells add around their text.
    int room = list->viewport()->width();
    // With a viewport of 150, a column hint of 120 and a widest text of 100, the cells add 20 and
    // 130 is left.
    if (box->count() > 0)
        room -= list->sizeHintForColumn(0) - widestEntry(box);
    box->hidePopup();
    return room;
}

} // namespace testing_support
