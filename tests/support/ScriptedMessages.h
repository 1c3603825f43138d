#pragma once

#include "QtPrinters.h"
#include "platform/ui/Messages.h"

#include <QString>
#include <deque>
#include <vector>

namespace testing_support {

// The answer a test gives a box it does not script: OK, No, or Discard (the
// windows it walks through close without storing what they hold).
ui::Answer fallbackAnswer(ui::BoxKind kind);

// Answers message boxes from a script and records every box shown. A box the
// script did not expect fails the test with its text (and answers OK, No, or
// Discard to the question before changed work is closed).
class ScriptedMessages : public ui::MessageHandler {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    // Queue the answer to the next box; with `textContains` the box's text must contain it.
    ScriptedMessages& expect(ui::Answer answer = ui::Answer::Ok, const QString& textContains = {});
    ScriptedMessages& answerOk(const QString& textContains = {}) { return expect(ui::Answer::Ok, textContains); }
    ScriptedMessages& answerYes(const QString& textContains = {}) { return expect(ui::Answer::Yes, textContains); }
    ScriptedMessages& answerNo(const QString& textContains = {}) { return expect(ui::Answer::No, textContains); }
    // The question before changed work is closed.
    ScriptedMessages& answerSave(const QString& textContains = {}) { return expect(ui::Answer::Save, textContains); }
    ScriptedMessages& answerDiscard(const QString& textContains = {}) { return expect(ui::Answer::Discard, textContains); }
    ScriptedMessages& answerCancel(const QString& textContains = {}) { return expect(ui::Answer::Cancel, textContains); }

    const std::vector<ui::ShownBox>& shown() const { return m_shown; }
    // The last box shown (an empty box when none was).
    ui::ShownBox last() const;
    int pending() const { return int(m_script.size()); }
    void clear();

    ui::Answer show(const ui::ShownBox& box) override;

private:
    struct Step {
        ui::Answer answer;
        QString textContains;
    };
    std::deque<Step> m_script;
    std::vector<ui::ShownBox> m_shown;
    ui::MessageHandler* m_previous = nullptr;
};

} // namespace testing_support
