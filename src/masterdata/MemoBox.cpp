/*
 * Builds a multi-line text box that enforces its length limit after each change, by cutting the
 * text back.
 */
#include "masterdata/MemoBox.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

namespace masterdata {

QPlainTextEdit* memoBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, maxLength] {
        const QString text = box->toPlainText();
        if (text.size() <= maxLength)
            return;
        // Without the blocker, setPlainText would run this handler again. It also resets the
        // cursor, hence the move to the end.
        const QSignalBlocker block(box);
        box->setPlainText(text.left(maxLength));
        box->moveCursor(QTextCursor::End);
    });
    return box;
}

} // namespace masterdata
