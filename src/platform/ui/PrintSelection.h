#pragma once

#include "platform/ui/Form.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace grid {
class Grid;
}

namespace ui {

// The frame of a "Print Selection" window: it prints business documents
// for the rows selected in a navigator's grid, each document with a tick box
// and its own number of copies ("Qty"), straight to the printer, or shows
// them all together in the report viewer (Preview), from where they print
// or export.
//
// - It opens centred over the navigator it prints for (the workspace's
//   rule); Form_Load disables the tick box of every document the user may
//   not print (Document::allowed).
// - Print (btnPrint_Click) runs, while the navigator is open
//   (selectionGrid() is not null) and the window accepts what was entered
//   (readyToPrint), each ticked document in the order they were given
//   (printDocument), then closes the window; a window that refuses its
//   entries stays open and prints nothing, and one where a document could
//   not be printed (said in a box) stays open for its Preview. Preview
//   (btnPreview_Click) runs the same documents shown instead of printed
//   (previewing()), one copy each, all in the one viewer, and closes.
//   Cancel only closes it. The window holds no data of its own: the rows
//   are those selected in the grid at the moment Print is pressed.
// - Like every question, it takes no key or click given before it showed
//   (FreshInput.h): what the clerk typed on into the navigator prints nothing.
// - A document run (forEachSelected) reads its copies box and walks the
//   grid's selected data rows from the top.
// The number of copies a copies box asks for, in every print selection:
// its text read as a number by the format layer and rounded to a whole one,
// halves to even ("2.5" gives 2, "3.5" gives 4). Nothing when that is no
// whole number from 1 to the largest 32-bit one (letters, "0", a negative
// or too large number).
std::optional<int> printCopies(const QString& text);

class PrintSelection : public Form {
    Q_OBJECT
public:
    struct Document {
        QString checkName;  // the tick box ("chkPackingSlip") with its caption
        QString caption;
        QString copiesName; // the "Qty" box beside it ("txtPackingSlipQty"), "1" at opening
        std::function<bool()> allowed = [] { return true; };
        int copiesLength = 5; // the most characters the "Qty" box takes; 0: no limit
    };

    PrintSelection(const QString& name, const QList<Document>& documents, QWidget* parent = nullptr);

    void Form_Load() override;
    // The tick boxes follow what the new user may print: a document the
    // user may not print is disabled and unticked.
    void Form_UserChanged() override;
    void btnPrint_Click();
    void btnPreview_Click();
    void btnCancel_Click();

    QCheckBox* tick(int document) const { return m_ticks.at(document); }
    QLineEdit* copies(int document) const { return m_copies.at(document); }
    // Hands out a document's tick box and copies box, for a window's names.
    void take(int document, QCheckBox*& tickBox, QLineEdit*& copiesBox) const
    {
        tickBox = tick(document);
        copiesBox = copies(document);
    }
    // Whether a document is to print: ticked, and the user may print it.
    bool ticked(int document) const;

    QPushButton* btnPrint = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    // The navigator's grid; nullptr once the navigator has closed.
    virtual const grid::Grid* selectionGrid() const = 0;
    // Prints one ticked document for the selection (mostly through
    // forEachSelected), or shows it while previewing().
    virtual void printDocument(int document) = 0;
    // Whether the documents run now are shown rather than printed.
    bool previewing() const { return m_previewing; }
    // Checks what was entered before anything prints, having said what is
    // wrong when it answers false; the window then stays open. Every ticked
    // document's copies box must give a number of copies (copiesOf).
    virtual bool readyToPrint();
    // What an emptied copies box is refilled with before it is read.
    virtual QString emptyCopies(int) const { return QStringLiteral("1"); }
    // The copies of a document: one while previewing, else its copies box
    // (refilled when empty) read by printCopies; nothing when it gives none.
    std::optional<int> copiesOf(int document) const;

    // One run of a document: its copies box refilled when empty, then
    // `print(row, copies)` for every selected data row of the grid, top to
    // bottom (one copy while previewing), until one does not print; nothing
    // when the grid's current row is not a data row.
    void forEachSelected(int document, const std::function<void(int row, int copies)>& print);

private:
    void allowDocuments();
    // Runs each ticked document; answers whether every one printed.
    bool runDocuments();

    QList<Document> m_documents;
    QList<QCheckBox*> m_ticks;
    QList<QLineEdit*> m_copies;
    bool m_previewing = false;
};

} // namespace ui
