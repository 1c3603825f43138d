#pragma once

#include <QString>

namespace ui {

// The clipboard, as grids copy their text to it. Tests read it back with
// text(); the offscreen platform keeps a clipboard of its own per process.
class Clipboard {
public:
    // Empties the clipboard, then puts the text on it.
    static void setText(const QString& text);
    static QString text();
    static void clear();
};

} // namespace ui
