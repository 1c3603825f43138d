/*
 * Stands in for the user at message boxes: while a ScriptedMessages lives it is the installed
 * handler, and show() takes one queued step for a box, in the order of the expect() calls.
 * Mismatches become test failures, but show() still returns an answer the box has, so the code
 * under test runs on. Steps left at destruction fail the test too.
 */
#include "ScriptedMessages.h"

#include <gtest/gtest.h>

namespace testing_support {

namespace {

// Whether a box of that kind has the button of that answer.
bool answers(ui::BoxKind kind, ui::Answer answer)
{
    switch (kind) {
    case ui::BoxKind::YesNo:
        return answer == ui::Answer::Yes || answer == ui::Answer::No;
    case ui::BoxKind::SaveDiscardCancel:
        return answer == ui::Answer::Save || answer == ui::Answer::Discard || answer == ui::Answer::Cancel;
    default:
        return answer == ui::Answer::Ok;
    }
}

} // namespace

ui::Answer fallbackAnswer(ui::BoxKind kind)
{
    switch (kind) {
    case ui::BoxKind::YesNo:
        return ui::Answer::No;
    case ui::BoxKind::SaveDiscardCancel:
        return ui::Answer::Discard;
    default:
        return ui::Answer::Ok;
    }
}

// The handler found here is put back by the destructor, so nested objects must end in the reverse
// order of their creation.
ScriptedMessages::ScriptedMessages()
{
    m_previous = ui::Messages::setHandler(this);
}

ScriptedMessages::~ScriptedMessages()
{
    ui::Messages::setHandler(m_previous);
    if (!m_script.empty())
        ADD_FAILURE() << m_script.size() << " scripted message box(es) were never shown; the first expected text: \""
                      << m_script.front().textContains.toStdString() << "\"";
}

ScriptedMessages& ScriptedMessages::expect(ui::Answer answer, const QString& textContains)
{
    m_script.push_back(Step{answer, textContains});
    return *this;
}

ui::ShownBox ScriptedMessages::last() const
{
    return m_shown.empty() ? ui::ShownBox{ui::BoxKind::Ok, {}, {}} : m_shown.back();
}

// Drops the pending steps as well, so the destructor no longer reports them.
void ScriptedMessages::clear()
{
    m_script.clear();
    m_shown.clear();
}

ui::Answer ScriptedMessages::show(const ui::ShownBox& box)
{
    // Recorded before any check, so shown() holds unexpected boxes too.
    m_shown.push_back(box);
    if (m_script.empty()) {
        ADD_FAILURE() << "Unexpected message box \"" << box.title.toStdString() << "\": " << box.text.toStdString();
        return fallbackAnswer(box.kind);
    }
    // Copied, since pop_front() destroys the queued one. The step is used up even when the text
    // below does not match, and its answer is still given.
    const Step step = m_script.front();
    m_script.pop_front();
    if (!step.textContains.isEmpty() && !box.text.contains(step.textContains))
        ADD_FAILURE() << "Message box \"" << box.title.toStdString() << "\" says \"" << box.text.toStdString()
                      << "\"; expected it to contain \"" << step.textContains.toStdString() << "\"";
    // A Yes scripted for a box with only OK fails the test and returns Ok, because the caller
    // could not handle an answer its box lacks.
    if (!answers(box.kind, step.answer)) {
        ADD_FAILURE() << "The box \"" << box.text.toStdString() << "\" has no button for the answer scripted";
        return fallbackAnswer(box.kind);
    }
    return step.answer;
}

} // namespace testing_support
