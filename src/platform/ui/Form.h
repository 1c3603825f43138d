#pragma once

#include "platform/ui/Workspace.h"

#include <QAbstractButton>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <initializer_list>
#include <memory>

class QLayout;
class QMdiSubWindow;

namespace ui {

class HeldWork;

// The base of every screen: a dialog that lives in a child window of the
// main window's workspace (ui::Workspace::open<frmX>()).
//
// - Form_Load runs once when the workspace opens the form, before it shows;
//   Form_Unload runs once however the window closes (unload(), the close box,
//   the main window closing); Form_Resize runs on every resize that is not a
//   minimise; Form_UserChanged runs when a user logs in while the window is
//   open (one the new user may open: the others close). Derived forms
//   override the ones they use.
// - Enter presses the default button (QPushButton::setDefault, or the button
//   that has the focus); Escape presses the cancel button given to
//   setCancelButton(), closes a form that asked so (setEscapeCloses) and
//   does nothing on another (the login window). The standard
//   keys of its commands (Ctrl+S, Ctrl+P …) a form binds with ui::shortcut
//   (Keys.h); Close (Ctrl+W) closes its window as the title bar's × does.
// - Tab walks the fields in the order the clerk reads them
//   (setFieldOrder), and the window opens with the focus in the first.
// - A form lays its controls out on a page that scrolls when the window is
//   smaller than the page needs (setPage), so that a small screen or large
//   fonts never crush them.
// - An editing window declares the work it holds (heldWork(), HeldWork.h):
//   however it closes, changed work is asked about first, and Cancel or a
//   refused save keeps the window open as it was.
// - Sizes and positions are in twips of the child window's frame, as the
//   screens are laid out; the placement helpers implement the program's rules.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    virtual void Form_Load() {}
    virtual void Form_Unload() {}
    virtual void Form_Resize() {}
    // A window showing what depends on the signed-in user (a permission
    // that enables a control or adds an "(Add New …)" entry, a default)
    // shows it again for the new one. Saves and deletes test the user signed
    // in when they run, so they need nothing here.
    virtual void Form_UserChanged() {}

    // Closes the window; its child window goes with it. Changed work is
    // asked about first (and the window may stay open).
    void unload();
    bool isUnloaded() const { return m_unloaded; }

    // Escape presses it (its tooltip says so).
    void setCancelButton(QAbstractButton* button);
    // A window with no button that leaves it (a viewer, a scan station)
    // closes on Escape as on its close box, changed work asked about first.
    void setEscapeCloses() { m_escapeCloses = true; }
    QAbstractButton* cancelButton() const { return m_cancel; }

    // The document the window holds, its name and its save (HeldWork.h).
    HeldWork& heldWork();

    // Asks about the window's changed work, the window brought to the front:
    // nothing when it is unchanged; Save presses its save, which saved when
    // the work shows unchanged afterwards; Discard only answers (the caller
    // lets the work go). Kept: Cancel, or a save refused.
    enum class Keep { Unchanged, Saved, Discarded, Kept };
    Keep askToKeepWork();

    // The order Tab and Shift+Tab walk the form's fields and buttons in: the
    // order the clerk reads the window in. Figures the window only shows
    // are left out (ui::shownNumber takes them out of the chain); a field
    // on a tab page not shown is passed by. The first field that can take
    // the focus has it when the window opens (focusFirstField()).
    // A window without an order of its own opens in the first field of its
    // Tab chain (the order its fields were built in).
    void setFieldOrder(const QList<QWidget*>& fields);
    // With no field to take it, the first command does, else the window
    // itself: the keyboard is never left outside the window that opened.
    void focusFirstField(Qt::FocusReason reason = Qt::OtherFocusReason);
    // Whether the keyboard is in the window (on it or on one of its controls).
    bool holdsFocus() const;
    // The field the window opens in where the clerk starts elsewhere than
    // at the top of the reading order (a search box below a record's
    // fields); Tab keeps the reading order.
    void setOpeningField(QWidget* field) { m_opening = field; }
    // Puts the focus in `field`, showing the tab page that holds it (the
    // field a refusal names, for the clerk to fill in).
    void focusField(QWidget* field, Qt::FocusReason reason = Qt::OtherFocusReason);
    // After a save that leaves the window open with its work stored (its
    // held save button pressed, heldWork().saveWith), the focus goes from the
    // button to where the next piece of work starts, its text selected as
    // Tab selects it: the box that names the record (heldWork().key, an
    // editor's name box), else the field the window opens in. The next name
    // typed is not lost, nor do its spaces press Save again.

    // Lays the form out: `page` (its fields, frames and grids) on a page that
    // scrolls when the window is smaller than the page needs, and
    // `commands` (the window's buttons, may be null) below it, always in
    // sight. Call once, in place of giving the form a layout; the window
    // opens at the size the whole page asks for, within the workspace.
    void setPage(QLayout* page, QLayout* commands = nullptr);
    // The same for a form that laid itself out (its own layout, buttons
    // included, moves onto the page): the workspace does it for a window
    // whose layout needs more room than the workspace has.
    void scrollOwnLayout();
    // The scrolling page setPage() made (nullptr before).
    QWidget* page() const { return m_page; }

    // The child window frame holding the form (nullptr outside a workspace).
    QMdiSubWindow* subWindow() const;

    // Outer size and position of the window in twips (frame and title bar included).
    int heightTwips() const;
    int widthTwips() const;
    void setSizeTwips(int width, int height);
    void moveTwips(int left, int top);
    // The inner size (what the controls can use), in twips.
    int scaleHeightTwips() const;
    int scaleWidthTwips() const;

    // Top-left corner of the workspace.
    void placeTopLeft();
    // Top-left with a height of 90 % of the main window's height; a width of
    // 0 keeps the width. The columns of its lists are what the clerk opens a
    // navigator for: the workspace widens it to show them whole, as far as
    // it has the room (columnsShortfall).
    void placeNavigator(int widthTwips = 0);
    // A window whose list is its work (a count typed line by line) widens as
    // a navigator does to show the list's columns whole.
    void keepColumnsWhole() { m_columnsWhole = true; }
    // How many pixels the shown lists of a navigator lack to show every
    // column (with room for a scroll bar to come); 0 for other windows.
    int columnsShortfall() const;
    // Top = (main height - 600) / 2 - own height / 2, Left = main width / 2 - own width / 2,
    // never above or left of the workspace.
    void centreOverMain();
    // Top-left, covering `share` of the workspace's width and height.
    void placeOverWorkspace(double share);

    // Whether the form has placed its window (moveTwips and the placement
    // helpers); the workspace centres one that has not over the window it
    // belongs to.
    bool placedItself() const { return m_placedItself; }

    // Enables or disables every named control of the form, except those whose
    // name begins with one of `keepPrefixes` ("Label", "Frame").
    void setControlsEnabled(bool enabled, const QStringList& keepPrefixes = {});

    // Closing goes through unload() (accept, reject and the close box alike).
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* frame() const;
    void showPage(QWidget* page, QLayout* commands);
    // Whether Tab may land on it now.
    bool takesTab(const QWidget* w) const;
    // After its held save button's own handler has run (connected once the
    // window shows, after every connection its constructor made).
    void followSaves();
    void saved();
    void focusNextWork();

    bool m_unloaded = false;
    bool m_placedItself = false;
    bool m_escapeCloses = false;
    QPointer<QAbstractButton> m_cancel;
    std::unique_ptr<HeldWork> m_work;
    QList<QPointer<QWidget>> m_fields;
    QPointer<QWidget> m_opening;
    bool m_followsSaves = false;
    QWidget* m_page = nullptr;
    bool m_columnsWhole = false;
};

// Opens F to show another record in it (a hand-off into a window that may be
// open already): the changed work of the open window is asked about first,
// so that loading the record never throws it away unasked. Nullptr when the
// clerk keeps it (Cancel, or a save refused), the window left as it was; a
// window its save closed opens anew.
template <typename F>
F* openForAnotherRecord()
{
    F* f = Workspace::open<F>().first;
    if (f->askToKeepWork() == Form::Keep::Kept)
        return nullptr;
    return f->isUnloaded() ? Workspace::open<F>().first : f;
}

} // namespace ui
