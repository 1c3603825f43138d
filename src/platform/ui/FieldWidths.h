#pragma once

class QFontMetrics;
class QLineEdit;
class QWidget;

namespace ui {

// How wide fields are drawn. A field is as wide as what it holds (a
// drop-down's longest entry, a text box's column length) up to a cap, so a
// long entry never widens a window past reason; what is past the cap is
// reached by scrolling the text or in the drop-down's popup, which is always
// as wide as the longest entry.
inline constexpr int FieldCapChars = 40;

// The cap in pixels of text in the widget's font.
int fieldTextCap(const QWidget* field);
// The width of `chars` average characters in the widget's font.
int charsWidth(const QWidget* field, int chars);

// A text box's preferred width for `textWidth` pixels of text (its frame and
// margins added as the style draws them).
int textBoxWidthFor(const QLineEdit* box, int textWidth);

} // namespace ui
