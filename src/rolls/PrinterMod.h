#pragma once

#include <QString>

// Roll labels on the label printer (AppState.LabelPrinterName: a CUPS queue,
// "tcp://host:port" or "file:/path"): each label one raw job of ZPL text
// named after its roll ("Roll label SN00001234"), as documents are named in
// the queue. Each procedure answers whether its label went out:
// with no label printer set it says so (shell::requireLabelPrinter), and a
// label the printer did not take is said naming the printer, the reason and
// the roll. A caller printing the labels of several rolls stops at the first
// that answers false, so one press says it once.
namespace rolls {

// Sends the label text as one raw job named `jobName`; answers why it was
// not sent ("" when it was).
QString SendRawToLabelPrinter(const QString& text, const QString& jobName);
// The large label of the roll whose serial number `rollID` holds; nothing
// (and true) when there is no such roll.
bool PrintRollLabel(const QString& rollID);
// The same with the small label.
bool PrintRollLabelSmall(const QString& rollID);

} // namespace rolls
