#include "platform/ui/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace ui {

namespace {
FileDialogs::Answerer g_answerer;

QString nameFilter(const FileFilter& f)
{
    // Qt reads the patterns from the parentheses at the end of the text.
    QString patterns = f.patterns;
    patterns.replace(u';', u' ');
    return QStringLiteral("%1 [%2] (%3)").arg(f.label, f.patterns, patterns);
}
} // namespace

QString FileDialogs::openFile(const FileOpenRequest& request)
{
    if (g_answerer)
        return g_answerer(request);
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters;
    for (const FileFilter& f : request.filters)
        filters << nameFilter(f);
    dialog.setNameFilters(filters);
    if (request.selectedFilter >= 0 && request.selectedFilter < filters.size())
        dialog.selectNameFilter(filters[request.selectedFilter]);
    if (!request.startFile.isEmpty()) {
        const QFileInfo start(request.startFile);
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

FileDialogs::Answerer FileDialogs::setAnswerer(Answerer answerer)
{
    Answerer previous = std::move(g_answerer);
    g_answerer = std::move(answerer);
    return previous;
}

} // namespace ui
