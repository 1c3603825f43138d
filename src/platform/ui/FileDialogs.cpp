/*
 * Builds and runs one Qt file dialog for both opening and saving. openFile() and saveFile() fix
 * the request's save flag and pass it to showDialog(), which answers with the chosen path or an
 * empty string. An installed answerer gets the whole request instead, and no dialog is made.
 */
#include "platform/ui/FileDialogs.h"

#include "platform/ui/FreshInput.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace ui {

namespace {
FileDialogs::Answerer g_answerer;

QString nameFilter(const FileFilter& f)
{
    // Qt reads the patterns, blank-separated, from the parentheses at the end
    // of the text: a label that ends with its own list of the patterns shows
    // that list in Qt's form ("JPEG Files (*.jpg *.jpeg)"), any other label
    // gets the patterns added.
    const QStringList patterns = f.patterns.split(u';', Qt::SkipEmptyParts);
    static const QRegularExpression trailingList(QStringLiteral("\\s*\\(([^()]*)\\)\\s*$"));
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QString label = f.label;
    // With the patterns "*.jpg;*.jpeg", the label "JPEG Files (*.jpg, *.jpeg)" is cut to "JPEG
    // Files" and comes out as "JPEG Files (*.jpg *.jpeg)". The two lists must agree in order and
    // case; otherwise the label keeps its own list and the patterns follow it.
    if (const QRegularExpressionMatch m = trailingList.match(label);
        m.hasMatch() && m.captured(1).split(separators, Qt::SkipEmptyParts) == patterns)
        label.truncate(m.capturedStart());
    return QStringLiteral("%1 (%2)").arg(label, patterns.join(u' '));
}

QString showDialog(const FileOpenRequest& request)
{
    if (g_answerer)
        return g_answerer(request);
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    new FreshInputOnly(&dialog);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const QStringList filters = FileDialogs::shownFilters(request.filters);
    dialog.setNameFilters(filters);
    // A name typed without an ending takes the chosen type's first one.
    auto suffixOf = [&](int i) {
        // "*.jpg;*.jpeg" gives "jpg"; "*.*" and an index outside the list give no ending.
        const QString first = i >= 0 && i < request.filters.size() ? request.filters[i].patterns.section(u';', 0, 0) : QString();
        return first.startsWith(QStringLiteral("*.")) && !first.mid(2).contains(u'*') ? first.mid(2) : QString();
    };
    if (request.selectedFilter >= 0 && request.selectedFilter < filters.size()) {
        dialog.selectNameFilter(filters[request.selectedFilter]);
        if (request.save)
            dialog.setDefaultSuffix(suffixOf(request.selectedFilter));
    }
    // Choosing another type while saving changes the ending with it. The lambda uses locals of
    // this function by reference, which holds because the dialog ends with the function too.
    if (request.save)
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&](const QString& filter) { dialog.setDefaultSuffix(suffixOf(int(filters.indexOf(filter)))); });
    // A bare name such as "a.pdf" is resolved against the current directory, which the dialog then
    // opens with the name filled in.
    if (!request.startFile.isEmpty()) {
        const QFileInfo start(request.startFile);
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString FileDialogs::openFile(const FileOpenRequest& request)
{
    FileOpenRequest open = request;
    // Overrides a save flag the caller left set.
    open.save = false;
    return showDialog(open);
}

QString FileDialogs::saveFile(FileOpenRequest request)
{
    request.save = true;
    return showDialog(request);
}

QStringList FileDialogs::shownFilters(const QList<FileFilter>& filters)
{
    QStringList shown;
    for (const FileFilter& f : filters)
        shown << nameFilter(f);
    return shown;
}

FileDialogs::Answerer FileDialogs::setAnswerer(Answerer answerer)
{
    Answerer previous = std::move(g_answerer);
    g_answerer = std::move(answerer);
    return previous;
}

} // namespace ui
