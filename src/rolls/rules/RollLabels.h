#pragma once

#include "platform/format/Money.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// The text of a roll's label in the label printer's language (ZPL II): one
// label from "^XA" to "^XZ", its pieces run together without a separator.
namespace rolls {

// The large label (PrintRollLabel) and the small one (PrintRollLabelSmall).
enum class LabelSize { Large, Small };

// What a label shows of a roll (its RollSN row). A NULL column prints as
// empty text.
struct LabelRoll {
    qint64 ID = 0;
    QString ItemName;
    std::optional<Money> Yards;
    std::optional<int> POID;
    std::optional<int> PORow;
    QDateTime ReceivedDate; // invalid when none
    QDateTime PrintedDate;
};

// The label of the roll:
// - the item name on one line when it has at most 20 characters, else its
//   first 20 on the first line and all the rest on the second, a character
//   being what a reader counts as one (a letter with its marks, a joined
//   emoji), and the first line ending after its last blank instead where
//   the second then holds at most 20, so that no word is cut; a name
//   holding "^", "~", a control character or anything beyond ASCII is
//   written hex-escaped under ^FH, its characters as UTF-8 (the label
//   declares ^CI28), so that it prints as typed and the label stays
//   ASCII; any other name is written as it is;
// - the yards as the general number text of the stored value ("45", "45.5");
//   a text longer than two characters is rounded to two decimals (half to
//   even) and moved left;
// - "PO #: " and the purchase order, the line on its own;
// - the received date, else the printed date, as "MM/dd/yyyy";
// - the serial ("SN" and eight digits, never cut) as a Code 39 bar code, and
//   "SN " with its digits under it.
QString rollLabelText(const LabelRoll& roll, LabelSize size);

// The label of the stored roll `rollId`; none when there is no such roll.
std::optional<QString> rollLabelText(db::Connection& c, qint64 rollId, LabelSize size);

} // namespace rolls
