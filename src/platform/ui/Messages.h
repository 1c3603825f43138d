#pragma once

#include <QString>

class QWidget;

namespace ui {

// The message boxes of the program: OK, OK with the exclamation icon,
// Yes/No with Yes the default and no icon, and the question asked before
// changed work is closed: Qt's Save, Discard and Cancel, Save the default,
// Escape answering Cancel. A box without a title of its own carries the
// title of the window in front (the application title with none open). No
// box is answered by a key or click given before it appeared (FreshInput.h).
// Every answer has an access key: Alt+S, Alt+D, Alt+C as Alt+Y and Alt+N.
// A question about the labels a scanner types into a scan box (its
// `scanBox`) is never answered by a label: it has no default button, takes
// only clicks, its access keys and Escape, and hands every key that types
// (text, Enter) on to the scan box, which reads the labels on meanwhile.
enum class BoxKind { Ok, OkExclamation, YesNo, SaveDiscardCancel };
enum class Answer { Ok, Yes, No, Save, Discard, Cancel };

struct ShownBox {
    BoxKind kind;
    QString text;
    QString title;
    QWidget* scanBox = nullptr; // the scan box a question about its labels hands typing on to
};

// Where boxes go. The program shows real QMessageBoxes; tests install a
// handler that answers from a script and records what was shown.
class MessageHandler {
public:
    virtual ~MessageHandler() = default;
    virtual Answer show(const ShownBox& box) = 0;
};

inline constexpr auto ApplicationTitle = "Selvage";

class Messages {
public:
    static Answer show(BoxKind kind, const QString& text, const QString& title = {}, QWidget* scanBox = nullptr);
    static void ok(const QString& text, const QString& title = {}) { show(BoxKind::Ok, text, title); }
    static void exclamation(const QString& text, const QString& title = {}) { show(BoxKind::OkExclamation, text, title); }
    static bool yesNo(const QString& text, const QString& title = {}) { return show(BoxKind::YesNo, text, title) == Answer::Yes; }
    static Answer saveDiscardCancel(const QString& text, const QString& title = {}, QWidget* scanBox = nullptr)
    {
        return show(BoxKind::SaveDiscardCancel, text, title, scanBox);
    }

    // Replaces the handler (nullptr restores real boxes); returns the previous one.
    static MessageHandler* setHandler(MessageHandler* handler);
    static MessageHandler* handler();
};

} // namespace ui
