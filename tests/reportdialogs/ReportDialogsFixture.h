#pragma once

#include "Fixtures.h"
#include "ProgramTest.h"
#include "TestWorkspace.h"
#include "platform/core/HandOff.h"
#include "reportdialogs/HandOffs.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace ui {
class ReportDialog;
}

namespace testing_support {

// One report procedure called by a dialog: its name and its arguments as
// text, in the order of its call form (the fields of its options struct in
// their order): texts as they are, dates "M/d/yyyy", flags "true"/"false",
// lists "[A|B]".
struct ReportCall {
    QString procedure;
    QStringList args;
    bool waitCursor = false; // the wait cursor showed while it ran

    bool operator==(const ReportCall&) const = default;
};

// A recording fake of the report procedures the dialogs call, provided for
// as long as it lives. Each call is recorded, then answers as `outcome`
// says: the report shown, not shown (its failure shown by the procedure
// itself), or a database error thrown.
class RecordedReports {
public:
    enum class Outcome { Shown, NotShown, Throws };

    RecordedReports();

    QList<ReportCall> calls;
    Outcome outcome = Outcome::Shown;

private:
    bool record(const QString& procedure, const QStringList& args);
    handoff::Provided<reportdialogs::AnalysisReports> m_provided;
};

// The program as wired with the master data of the examples, and a user
// signed in who holds every permission the report dialogs and their menu
// items test (everyPermission()):
//  - customers "Acme Mills", "Bolt & Co", "O'Neil Drapery" and the inactive
//    "Gone Fabrics", besides the program's own;
//  - customer types "CONTRACT", "RETAIL", "WORKROOM";
//  - locations "Annex" and the inactive "Closed Yard" besides "VQP - MS";
//  - sales reps "Rita Rep" and the inactive "Old Rep", and "Una User" of type "User";
//  - items "Apple Linen", "Blue Twill", "O'Hara Plaid" and the inactive
//    "Old Check"; categories "DRAPERY", "UPHOLSTERY"; vendor "Mill One".
class ReportDialogTest : public ProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static QStringList everyPermission();
    // Signs in a user holding every permission but `withheld`.
    void signInWithout(const QString& withheld);

    // The dialog the menu item opens (nullptr when it opens none).
    static ui::ReportDialog* choose(const QString& menuItem);
    // An open dialog by its window name (nullptr when it is not open).
    static ui::ReportDialog* openDialog(const QString& window);
    // Closes every window and lets the closed ones go.
    static void closeAll();

    // Today under the fixed clock, and as the recording writes it.
    static QDate today();
    static QString todayText();

    int ritaRep = 0;
    int acme = 0;
    int apple = 0;
    int twill = 0;
    int ohara = 0;
    int oldCheck = 0;
    TestWorkspace workspace{QSize(1400, 1000)};
};

} // namespace testing_support
