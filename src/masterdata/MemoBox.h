#pragma once

class QPlainTextEdit;
class QWidget;
class QString;

namespace masterdata {

// A text box of several lines that takes at most `maxLength` characters:
// typed or pasted text beyond it is cut off.
QPlainTextEdit* memoBox(QWidget* parent, const QString& name, int maxLength);

} // namespace masterdata
