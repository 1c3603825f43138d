#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ui {

// One entry of a file dialog's type list: what the user reads and the
// patterns it stands for ("JPEG Files (*.jpg, *.jpeg)", "*.jpg;*.jpeg").
struct FileFilter {
    QString label;
    QString patterns;
};

struct FileOpenRequest {
    QString title;
    QList<FileFilter> filters;
    int selectedFilter = 0;
    QString startFile; // the file name the dialog starts at
    bool save = false; // set by saveFile: the dialog names a file to write
};

// The file dialogs: open an existing file, or name a file to save to (the
// dialog asks before an existing file is replaced). Each answers the chosen
// file, or "" when cancelled. Tests install an answerer in place of both.
class FileDialogs {
public:
    static QString openFile(const FileOpenRequest& request);
    static QString saveFile(FileOpenRequest request);
    // The type list as the dialog shows it.
    static QStringList shownFilters(const QList<FileFilter>& filters);
    using Answerer = std::function<QString(const FileOpenRequest&)>;
    // Replaces the dialog (an empty function restores it); returns the previous answerer.
    static Answerer setAnswerer(Answerer answerer);
};

} // namespace ui
