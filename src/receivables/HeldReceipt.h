#pragma once

#include "platform/db/RowVersion.h"
#include "receivables/rules/Receipt.h"

#include <QString>
#include <optional>

// What the two receipt windows (Receive Payment, Adjust Invoice) do alike
// with the receipt they hold, for the user signed in at that moment.
namespace receivables {

// The stored receipt a window is handed by its text (LoadPayment). An empty
// or non-numeric text gives none and says nothing; a receipt deleted
// meanwhile says so; a failed read is shown.
std::optional<StoredReceipt> loadHeldReceipt(const QString& receiptId);

// Saves the receipt over the one held (none: a new one) under the wait
// cursor; a failure is shown and nothing is written. The window has tested
// "Receive Payment" before its own checks. Answers what was saved, none
// when nothing was.
std::optional<SavedReceipt> saveHeldReceipt(const std::optional<db::LoadedRow>& held, const Receipt& receipt);

// Deletes the held receipt after testing "Receive Payment" and asking;
// answers whether it was deleted.
bool deleteHeldReceipt(const db::LoadedRow& held);

} // namespace receivables
