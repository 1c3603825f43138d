/*
 * Turns a roll's serial number, given as text, into label text of one size and hands it to the
 * label printer set in AppState as one raw job. Both label procedures go through one helper, which
 * makes the checks and shows the message; the raw send itself only reports a failure as text.
 */
#include "rolls/PrinterMod.h"

#include "ledger/Barcodes.h"
#include "platform/label/LabelPrinter.h"
#include "platform/ui/Messages.h"
#include "rolls/rules/RollLabels.h"
#include "shell/AppState.h"
#include "shell/LabelPrinterSetting.h"

using namespace Qt::StringLiterals;
using shell::AppState;

namespace rolls {

namespace {

bool printLabel(const QString& rollID, LabelSize size)
{
    bool isNumber = false;
    const qint64 id = rollID.trimmed().toLongLong(&isNumber);
    // True here means there was nothing to print, so a caller going through several rolls carries
    // on to the next one.
    if (!isNumber)
        return true;
    if (!shell::requireLabelPrinter())
        return false;
    const std::optional<QString> text = rollLabelText(AppState.db(), id, size);
    if (!text)
        return true;
    const QString failure = SendRawToLabelPrinter(*text, u"Roll label "_s + ledger::rollSerialText(id));
    if (failure.isEmpty())
        return true;
    ui::Messages::exclamation(u"The label of roll %1 did not print on the label printer \"%2\": %3 The roll is stored; "
                              "print its label again once the printer takes it."_s.arg(
                                  ledger::rollSerialText(id), AppState.LabelPrinterName.trimmed(), failure),
                              u"Label Printer"_s);
    return false;
}

} // namespace

QString SendRawToLabelPrinter(const QString& text, const QString& jobName)
{
    return label::sendRaw(AppState.LabelPrinterName, text.toUtf8(), jobName);
}

bool PrintRollLabel(const QString& rollID)
{
    return printLabel(rollID, LabelSize::Large);
}

bool PrintRollLabelSmall(const QString& rollID)
{
    return printLabel(rollID, LabelSize::Small);
}

} // namespace rolls
