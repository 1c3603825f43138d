#pragma once

#include "ProgramTest.h"
#include "gendata/Generator.h"
#include "platform/ui/Messages.h"
#include "shell/MDI.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace ui {
class Form;
}

namespace testing_support {

// While it lives, every message box is answered (OK, No to a question,
// Discard to keeping changed work) and its text kept: going through every window, a test meets boxes it
// cannot script one by one (a window not in this version says so).
class AnswerEveryBox : public ui::MessageHandler {
public:
    AnswerEveryBox() : m_previous(ui::Messages::setHandler(this)) {}
    ~AnswerEveryBox() override { ui::Messages::setHandler(m_previous); }
    AnswerEveryBox(const AnswerEveryBox&) = delete;
    AnswerEveryBox& operator=(const AnswerEveryBox&) = delete;

    ui::Answer show(const ui::ShownBox& box) override
    {
        texts << box.text;
        return fallbackAnswer(box.kind);
    }

    QStringList texts;

private:
    ui::MessageHandler* m_previous;
};

// The whole program on a screen of 1600 x 1000 (tests/app/screen.json, set
// by CTest): a small generated business with a few long names in its lists,
// an administrator signed in, the program wired, and the main window shown
// as the program shows it.
class ProgramScreen : public ProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The generated business the screen starts on.
    virtual gendata::Options business() const;
    // Fills a program database with it, as the screen starts on it, with
    // its administrator "boss" (whose ID it answers).
    int fillBusiness(db::Connection& c) const;
    // The sample business a demonstration starts on, trading up to today,
    // at a hundredth of its size.
    static gendata::Options sampleOfTheDay();

    shell::MDI& mdi() { return *m_mdi; }
    // Opens each window the menu opens, one at a time, hands it to `visit`
    // (its name traced), and closes it again; answers how many it visited.
    int forEachMenuWindow(const std::function<void(ui::Form&)>& visit);
    // Saves a picture of the widget for review: <test output>/screens/<name>.png.
    static void saveForReview(QWidget* widget, const QString& name);

    // Longer than any field is drawn: shown whole only in its drop-down's popup.
    static QString longestCustomer() { return QStringLiteral("WHOLESALE FABRIC AND FURNISHING SUPPLY COMPANY OF THE NORTH"); }

private:
    std::unique_ptr<shell::MDI> m_mdi;
};

} // namespace testing_support
