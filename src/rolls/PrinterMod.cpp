#include "rolls/PrinterMod.h"

#include "platform/label/LabelPrinter.h"
#include "rolls/rules/RollLabels.h"
#include "shell/AppState.h"

using namespace Qt::StringLiterals;
using shell::AppState;

namespace rolls {

namespace {

void printLabel(const QString& rollID, LabelSize size)
{
    bool isNumber = false;
    const qint64 id = rollID.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return;
    if (const std::optional<QString> text = rollLabelText(AppState.db(), id, size))
        SendRawToLabelPrinter(*text);
}

} // namespace

void SendRawToLabelPrinter(const QString& text)
{
    label::sendRaw(AppState.LabelPrinterName, text.toLatin1(), u"AAAAAA"_s);
}

void PrintRollLabel(const QString& rollID)
{
    printLabel(rollID, LabelSize::Large);
}

void PrintRollLabelSmall(const QString& rollID)
{
    printLabel(rollID, LabelSize::Small);
}

} // namespace rolls
