#pragma once

#include "platform/core/ListEntry.h"
#include "platform/ui/Form.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class Connection;
struct EntryList;
}

namespace ui {

class ComboBox;
class DatePicker;
class ListBox;

// The frame of every report option dialog: a small window that collects a
// report's filters and hands them to one report procedure.
//
// - Form_Load sets every date picker to today, then fills the lists in the
//   order they were made: an all entry ("**All Customers**") first and
//   chosen, then the rows of the list's query; a list's key (an ID) rides
//   on its entry, so there are no hidden parallel lists. Tick lists start
//   with nothing ticked. A failing query shows the "Database Error" box
//   and the window opens all the same, the lists after it left empty.
// - Preview, Print and Export each run the report, in this order: the
//   permission at OK (when the dialog has one; refused: "You do not have
//   permission to run this report.", every choice kept), the dialog's own
//   check (its message; it may stand before the permission, or under the
//   wait cursor), the wait cursor, the call, and the closing, unless the
//   dialog stays open or the report did not run. The pointer is restored on
//   every path; a failure the call throws is shown ("Database Error") and
//   the dialog stays open. Preview shows the report in the viewer; Print
//   sends it to the default printer without a dialog, as Print Selection
//   does; Export asks for a file once the report has run and writes it (PDF,
//   or comma-separated values), as the viewer's export does. The button that
//   does what the dialog's OK did (btnOK_Click) is the default: Preview, or
//   Print where OK printed (Output::Prints).
// - Cancel and the close box close it and do nothing else.
class ReportDialog : public Form {
    Q_OBJECT
public:
    // What the dialogs need of the program, supplied when it is wired: the
    // connection the lists read, and the permission test at OK, which shows
    // the refusal itself and answers false.
    struct Services {
        std::function<db::Connection&()> connection;
        std::function<bool(const QString& permission)> permitsRun;
    };
    static void setServices(Services services);

    enum class AfterRun { Closes, StaysOpen };
    // Where the dialog's own check stands in its OK.
    enum class CheckAt { AfterPermission, BeforePermission, UnderWaitCursor };
    // What OK did with the report: showed it, or printed it.
    enum class Output { Shows, Prints };

    // What a dialog states of itself.
    struct Setup {
        QString name = {};       // the window's name ("frmSalesByRep")
        QString caption = {};
        QString permission = {}; // tested at OK; empty: none
        AfterRun after = AfterRun::Closes;
        CheckAt checkAt = CheckAt::AfterPermission;
        Output output = Output::Shows;
    };

    explicit ReportDialog(Setup setup, QWidget* parent = nullptr);

    void Form_Load() override;
    // OK as the dialog had it: Preview, or Print where OK printed.
    void btnOK_Click();
    void btnPreview_Click();
    void btnPrint_Click();
    void btnExport_Click();
    void btnCancel_Click();

    const Setup& setup() const { return m_setup; }

    QPushButton* btnPreview = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    // The dialog's check of its required fields: shows its own message and
    // answers false to stay open. None by default.
    virtual bool check() { return true; }
    // Reads the controls and calls the report; answers whether it ran.
    virtual bool run() = 0;
    // Whether run() is to show its report rather than print it: a document
    // procedure takes it as its preview flag (Export writes what is shown).
    bool previewing() const { return m_previewing; }

    // The queries of the lists, as the program's lists give them (records::).
    using Names = std::function<QStringList(db::Connection&)>;
    using KeyedNames = std::function<QList<core::ListEntry>(db::Connection&)>;
    enum class TypeAhead { No, Yes };

    // A pick-only drop-down list filled at Form_Load; with an all entry,
    // that entry comes first and is chosen, else nothing is chosen.
    ComboBox* pickList(const QString& name, Names names, const QString& allEntry = {}, TypeAhead typeAhead = TypeAhead::No);
    // The same with each entry's key; the all entry carries its own key.
    ComboBox* keyedPickList(const QString& name, KeyedNames entries, std::optional<core::ListEntry> allEntry = {},
                            TypeAhead typeAhead = TypeAhead::No);
    // A pick-only list of as many entries as the business holds (documents,
    // customers, items), read a screen at a time (DocumentEntries): its
    // first screen at Form_Load; with an all entry, that entry first and
    // chosen, else nothing chosen.
    ComboBox* documentList(const QString& name, std::function<db::EntryList()> entries,
                           TypeAhead typeAhead = TypeAhead::No, std::optional<core::ListEntry> allEntry = {});
    // A list with a tick box before every entry, none ticked; keyed or not.
    ListBox* tickList(const QString& name, Names names);
    ListBox* keyedTickList(const QString& name, KeyedNames entries);
    // A tick list of as many entries as the business holds (every item),
    // each keyed: its first screen at Form_Load, then on as it is scrolled.
    ListBox* longTickList(const QString& name, std::function<db::EntryList()> entries);
    // Any other fill of a control at Form_Load, in its turn among the lists
    // (a list of several selectable entries, entries built of several columns).
    void fillAtLoad(std::function<void(db::Connection&)> fill);
    // A date picker showing today from Form_Load on.
    DatePicker* datePicker(const QString& name);
    // The search box ("txtSearch"), empty.
    QLineEdit* searchBox();
    QCheckBox* checkBox(const QString& name, const QString& caption);
    QRadioButton* option(const QString& name, const QString& caption);

    // The dialog's rows from the top down, a caption at the left of each;
    // the buttons come below them.
    void addRow(const QString& caption, QWidget* control);
    void addRow(const QString& caption, QLayout* controls);
    // A row across both columns.
    void addRow(QWidget* control);
    void addRow(QLayout* controls);

    // The program's connection (Services).
    static db::Connection& connection();

private:
    enum class Run { Preview, Print, Export };
    void runReport(Run how);
    // OK's steps; answers whether the report ran.
    bool ranReport();

    Setup m_setup;
    QGridLayout* m_rows = nullptr;
    std::vector<std::function<void(db::Connection&)>> m_fills;
    QList<DatePicker*> m_dates;
    bool m_previewing = true;
};

// The keys of the ticked entries of a keyed tick list, in list order, as whole numbers.
QList<int> tickedIds(const ListBox* list);

} // namespace ui
