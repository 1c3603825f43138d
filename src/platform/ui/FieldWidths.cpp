#include "platform/ui/FieldWidths.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace ui {

int charsWidth(const QWidget* field, int chars)
{
    return field->fontMetrics().averageCharWidth() * chars;
}

int fieldTextCap(const QWidget* field)
{
    return charsWidth(field, FieldCapChars);
}

int textBoxWidthFor(const QLineEdit* box, int textWidth)
{
    // Qt's own preferred width holds 17 'x'; the frame and margins around
    // them stay, the text part becomes what is asked.
    const int xs = 17 * box->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    return box->QLineEdit::sizeHint().width() - xs + textWidth;
}

} // namespace ui
