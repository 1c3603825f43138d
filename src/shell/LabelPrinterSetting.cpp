/*
 * Answers whether the program state holds a label printer name and, when it does not, tells the
 * user which config.txt to edit, taking the path from configFileToChange.
 */
#include "shell/LabelPrinterSetting.h"

#include "platform/core/Folders.h"
#include "platform/ui/Messages.h"
#include "shell/AppState.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace shell {

QString configFileToChange()
{
    const QString path = AppState.ConfigFilePath.isEmpty() ? QDir(core::userConfigFolder()).filePath(u"config.txt"_s)
                                                           : AppState.ConfigFilePath;
    return QDir::toNativeSeparators(path);
}

bool requireLabelPrinter()
{
    // A name made only of blanks counts as none.
    if (!AppState.LabelPrinterName.trimmed().isEmpty())
        return true;
    ui::Messages::exclamation(
        u"No label printer is set: set the Label Printer line (field 5) of config.txt (%1)."_s.arg(configFileToChange()),
        u"Label Printer"_s);
    return false;
}

} // namespace shell
