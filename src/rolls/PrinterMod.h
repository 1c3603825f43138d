#pragma once

#include <QString>

// Roll labels on the label printer (AppState.LabelPrinterName: a CUPS queue,
// "tcp://host:port" or "file:/path"): each label one raw job "AAAAAA" of
// ZPL text in Latin-1. A printer that cannot be reached says so once per
// label, and the caller goes on.
namespace rolls {

void SendRawToLabelPrinter(const QString& text);
// The large label of the roll whose serial number `rollID` holds; nothing
// when there is no such roll.
void PrintRollLabel(const QString& rollID);
// The same with the small label.
void PrintRollLabelSmall(const QString& rollID);

} // namespace rolls
