#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

namespace ui {

// What an editing window holds that is not stored yet: the controls (and
// grids) that make up its document, the document's name and the button that
// saves it. Nothing sets a "changed" flag: the work counts as changed while
// the controls hold something other than when the document was loaded, or,
// for a new document, than the blank form (its name box, the key, empty).
//
// Every ui::Form has one (Form::heldWork()). Closing the window (Escape,
// "Exit", the title-bar ×, unload()) with changed work asks "Save the
// changes to order 10002?" or "Save the new purchase order?" with Save,
// Discard and Cancel; Log Off and the end of the program ask each changed
// window in turn (ui::Workspace::settleChangedWork). A window with nothing
// changed closes without a word. Save presses the save button; the work is
// saved when it shows unchanged afterwards (or the window closed), so a save
// refused by its checks keeps the window open with what was typed.
//
// A window adopts it in its constructor and wherever it loads, empties or
// stores its document:
//
//   // constructor: the document's controls (not the lists and figures the
//   // window fills itself), its key and its save
//   heldWork().hold({cmbName, txtAddress1, cmbState, chkInActive, vsfgLines})
//       .key(cmbName)
//       .saveWith(btnSave);
//
//   heldWork().loaded(u"customer %1"_s.arg(name)); // a stored one shown: "Save the changes to customer ACME?"
//   heldWork().blank(u"the new customer"_s);       // emptied for a new one: "Save the new customer?"
//                                                  // (end of Form_Load, New, a typed name no record has,
//                                                  //  a save or delete that leaves the window open)
//   heldWork().stored(); unload();                 // a save that closes the window
//   heldWork().renamed(u"customer %1"_s.arg(name)); // renamed while shown, its name box set to the new name
//   heldWork().none();                             // no document at all (a navigator between records)
//
// Controls it reads: line edits (number, date and phone boxes too), plain and
// rich text edits, combo boxes (their text), check and radio buttons, list
// widgets (each entry's text and tick) and grid::Grid (every cell, hidden
// ones too). Another kind stops the program when held: it would never count
// as changed.
class HeldWork {
public:
    HeldWork& hold(std::initializer_list<QWidget*> controls);
    // The controls that name a record (held as well): a new document compares
    // them with empty, so a name typed for a new record counts as work.
    HeldWork& key(std::initializer_list<QWidget*> controls);
    // A value no control shows (a picture chosen, rows kept aside).
    HeldWork& hold(std::function<QString()> value);
    HeldWork& saveWith(QAbstractButton* button);
    // A save no button makes (work kept aside that Save stores), run as a
    // handler runs.
    HeldWork& saveWith(std::function<void()> save);
    // The work is labels a scanner types into `scanBox` (a scan station):
    // the question about it has no default button and takes its answer only
    // from a click or an access key, and whatever is typed while it is up
    // goes on into the box, as it would with no question there. A label's
    // Enter never answers it.
    HeldWork& scannedInto(QWidget* scanBox);
    QWidget* scanBox() const { return m_scanBox; }

    void loaded(const QString& document);
    void blank(const QString& document);
    // The stored document shown took the name its key now shows (a rename
    // made outside the window): the document goes by it, and what was typed
    // beside the key is still work.
    void renamed(const QString& document);
    // What the window shows is stored: nothing is asked until it changes again.
    void stored();
    // Changed work is let go: nothing is asked until the next loaded() or blank().
    void discard();
    void none();

    bool changed() const;
    // Changed in anything but the key: work a name box showing another
    // record would replace.
    bool changedBesideKey() const;
    // A new document (blank() last), not a stored one.
    bool isNew() const { return m_state == State::Blank; }
    // The name the document goes by: its key as loaded, or as last typed for
    // a new one (keyTyped()).
    QString shownKey() const;
    // The key as it reads now is the new document's name.
    void keyTyped();
    // "Save the changes to customer ACME?" or "Save the new customer?".
    QString question() const;
    // Presses the save button (a disabled one saves nothing), or runs the save.
    void save();
    // The button that saves the work (nullptr for a save without one).
    QAbstractButton* saveButton() const { return m_saveButton; }
    // The first control that names the record (nullptr without one).
    QWidget* keyControl() const { return m_keyControl; }
    // Whether the save under way answers the question: it stores the
    // document the question named, as the window shows it.
    bool savingForQuestion() const { return m_savingForQuestion; }

private:
    enum class State { None, Loaded, Blank, Discarded };
    struct Held {
        std::function<QString()> read;
        bool key = false;
    };
    void take(QWidget* control, bool key);
    QStringList values(bool keysEmpty) const;
    QString keyNow() const;

    QList<Held> m_held;
    std::function<void()> m_save;
    QPointer<QWidget> m_scanBox;
    QPointer<QAbstractButton> m_saveButton;
    QPointer<QWidget> m_keyControl;
    State m_state = State::None;
    QString m_document;
    QStringList m_snapshot;
    QString m_newKey;
    bool m_savingForQuestion = false;
};

} // namespace ui
