#pragma once

#include <QList>
#include <QString>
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
};

// The file-open dialog. Answers the chosen file, or "" when cancelled.
// Tests install an answerer in place of the dialog.
class FileDialogs {
public:
    static QString openFile(const FileOpenRequest& request);
    using Answerer = std::function<QString(const FileOpenRequest&)>;
    // Replaces the dialog (an empty function restores it); returns the previous answerer.
    static Answerer setAnswerer(Answerer answerer);
};

} // namespace ui
