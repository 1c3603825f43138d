/*
 * Runs a receipt's load, save and delete inside ui::guarded, so a caller learns of a failure from
 * an empty optional or false.
 */
#include "receivables/HeldReceipt.h"

#include "platform/core/Clock.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"
#include "shell/Permissions.h"

using namespace Qt::StringLiterals;
using shell::AppState;

namespace receivables {

std::optional<StoredReceipt> loadHeldReceipt(const QString& receiptId)
{
    bool numeric = false;
    // "12a", an empty text and a number too large for an int all leave `numeric` false.
    const int id = receiptId.trimmed().toInt(&numeric);
    if (!numeric)
        return std::nullopt;
    std::optional<StoredReceipt> stored;
    // Leaving here on a failed read keeps the deleted message below for a read that worked and
    // found no row.
    if (!ui::guarded([&] { stored = loadReceipt(AppState.db(), id); }))
        return std::nullopt;
    if (!stored)
        ui::Messages::exclamation(u"This receipt was deleted on another workstation."_s, db::recordDeletedTitle());
    return stored;
}

std::optional<SavedReceipt> saveHeldReceipt(const std::optional<db::LoadedRow>& held, const Receipt& receipt)
{
    const ui::WaitCursor wait;
    std::optional<SavedReceipt> saved;
    // The answer of guarded can be ignored: `saved` is filled only once saveReceipt has returned.
    ui::guarded(
        [&] { saved = saveReceipt(AppState.db(), held, receipt, {AppState.CurrentUserName, core::Clock::now()}); });
    return saved;
}

bool deleteHeldReceipt(const db::LoadedRow& held)
{
    // Tested before the question, so a user without the permission is not asked to confirm.
    if (!shell::requirePermission(QString::fromLatin1(perm::ReceivePayment), shell::Refusal::Delete))
        return false;
    if (!ui::Messages::yesNo(u"Are you sure you want to permanently delete the selected payment?"_s,
                             u"Delete Confirmation"_s))
        return false;
    return ui::guarded([&] { deleteReceipt(AppState.db(), held); });
}

} // namespace receivables
