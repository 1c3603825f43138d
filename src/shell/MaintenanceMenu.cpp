/*
 * Runs the maintenance recalculations a user chooses from the menu. Registration puts each handler
 * into the slot of its menu item, and chooseMenuItem calls it from there once the row's permission
 * test has passed. A handler asks its question first, where it has one, then passes the ledger
 * call to a guarding wrapper; the work reaches the database through AppState, so start-up must
 * have opened it.
 */
#include "shell/MaintenanceMenu.h"

#include "ledger/InventoryRebuild.h"
#include "ledger/InvoiceTotals.h"
#include "ledger/OpenOrderWeights.h"
#include "platform/format/NumberFormat.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "shell/AppState.h"
#include "shell/MenuCommands.h"

using namespace Qt::StringLiterals;

namespace shell {

namespace {

const QString Confirmation = u"Confirmation"_s;

} // namespace

void RebuildInventoryNumbers_Click()
{
    if (!ui::Messages::yesNo(u"This will recalculate all On Order and Spoken For Numbers. This cannot be undone. "
                             "Are you sure you want to continue?"_s,
                             Confirmation))
        return;
    // The work below holds this list by reference, so it has to finish before the function
    // returns.
    const std::vector<ledger::RebuildStep> steps = ledger::rebuildSteps(AppState.db().dialect());
    ui::guardedLongWork(u"Rebuilding inventory numbers"_s, [&](ui::WaitCursor& wait) {
        const int stockRows = ledger::RecalculateInventoryNumbers(AppState.db(), [&](int done, int total) {
            // The index stops at the last step: with 3 steps, done = 3 gives min(3, 2) = 2, so the
            // closing call keeps the last caption instead of reading past the end. This relies on
            // total being at least 1 and not above the number of steps.
            wait.progress(done, total, steps[std::size_t(std::min(done, total - 1))].caption);
        });
        wait.finished(u"Inventory numbers rebuilt: %1 stock rows"_s.arg(format::number(stockRows, u"#,##0")));
    });
}

void UpdateInvoiceTotalsMnu_Click()
{
    ui::guardedLongWork(u"Updating invoice totals"_s, [](ui::WaitCursor& wait) {
        ledger::UpdateInvoiceTotals(AppState.db());
        wait.finished(u"Invoice totals updated"_s);
    });
}

void mnuUpdateInvoicePayments_Click()
{
    ui::guardedLongWork(u"Updating invoice payments"_s, [](ui::WaitCursor& wait) {
        ledger::UpdateInvoicePayments(AppState.db());
        wait.finished(u"Invoice payments updated"_s);
    });
}

void UpdateWeights_Click()
{
    if (!ui::Messages::yesNo(u"This will recalculate all Weights & Yards Per Roll for ALL Open Or Partially Shipped "
                             "Orders. This cannot be undone. Are you sure you want to continue?"_s,
                             Confirmation))
        return;
    ui::guardedLongWork(u"Updating weights and yards on open orders"_s, [](ui::WaitCursor& wait) {
        ledger::UpdateOpenOrderWeights(AppState.db());
        wait.finished(u"Weights and yards updated on open orders"_s);
    });
}

void mnuClearPrevInventoryScans_Click()
{
    if (!ui::Messages::yesNo(u"This will remove all previous inventory scans from the 'Holding' table. This cannot be "
                             "undone. Are you sure you want to continue?"_s,
                             Confirmation))
        return;
    // Runs without the title, progress and closing status text that the other handlers pass to
    // guardedLongWork.
    ui::guarded([] { ledger::ClearPreviousInventoryScans(AppState.db()); });
}

// The names must match the menu tree letter for letter, as menuCommand stops the program on an
// unknown one.
void registerMaintenanceMenu()
{
    menuCommand(u"RebuildInventoryNumbers"_s).provide({RebuildInventoryNumbers_Click});
    menuCommand(u"UpdateInvoiceTotalsMnu"_s).provide({UpdateInvoiceTotalsMnu_Click});
    menuCommand(u"mnuUpdateInvoicePayments"_s).provide({mnuUpdateInvoicePayments_Click});
    menuCommand(u"UpdateWeights"_s).provide({UpdateWeights_Click});
    menuCommand(u"mnuClearPrevInventoryScans"_s).provide({mnuClearPrevInventoryScans_Click});
}

} // namespace shell
