#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace ui {
class Form;
}

namespace shell {

// What the login window and the first-administrator window share.

// A fixed border with a close box and no minimise or maximise buttons,
// centred over the main window. For Form_Load.
void placeFixedCentred(ui::Form& form);

// A password box showing "*" for every character.
QLineEdit* newPasswordBox(QWidget* parent, const QString& objectName);

// The two empty-box refusals.
void showNoUsername();
void showNoPassword();

} // namespace shell
