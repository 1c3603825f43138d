/*
 * Strips apostrophes from names by shortening the text from its end, in a string or directly in a
 * box.
 */
#include "masterdata/NameGuard.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Messages.h"
#include "records/NameCopies.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace masterdata {

bool cutApostrophes(QString& text, const QString& message)
{
    bool cut = false;
    // Characters after the apostrophe go too: "O'Brien" loses six, with six messages, and ends as
    // "O".
    while (records::hasApostrophe(text)) {
        ui::Messages::ok(message, u"Invalid Input"_s);
        text.chop(1);
        cut = true;
    }
    return cut;
}

void guardApostrophes(ui::ComboBox* box, const QString& message)
{
    QString text = box->currentText();
    // An uncut text is not written back, leaving the box untouched.
    if (cutApostrophes(text, message))
        ui::setQuietly(box, text);
}

void guardApostrophes(QLineEdit* box, const QString& message)
{
    QString text = box->text();
    if (cutApostrophes(text, message))
        ui::setQuietly(box, text);
}

} // namespace masterdata
