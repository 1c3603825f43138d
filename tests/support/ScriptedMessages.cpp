#include "ScriptedMessages.h"

#include <gtest/gtest.h>

namespace testing_support {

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

void ScriptedMessages::clear()
{
    m_script.clear();
    m_shown.clear();
}

ui::Answer ScriptedMessages::show(const ui::ShownBox& box)
{
    m_shown.push_back(box);
    if (m_script.empty()) {
        ADD_FAILURE() << "Unexpected message box \"" << box.title.toStdString() << "\": " << box.text.toStdString();
        return box.kind == ui::BoxKind::YesNo ? ui::Answer::No : ui::Answer::Ok;
    }
    const Step step = m_script.front();
    m_script.pop_front();
    if (!step.textContains.isEmpty() && !box.text.contains(step.textContains))
        ADD_FAILURE() << "Message box \"" << box.title.toStdString() << "\" says \"" << box.text.toStdString()
                      << "\"; expected it to contain \"" << step.textContains.toStdString() << "\"";
    if (box.kind == ui::BoxKind::YesNo && step.answer == ui::Answer::Ok)
        ADD_FAILURE() << "A Yes/No box was answered OK: " << box.text.toStdString();
    if (box.kind != ui::BoxKind::YesNo && step.answer != ui::Answer::Ok)
        ADD_FAILURE() << "An OK box was answered Yes/No: " << box.text.toStdString();
    return step.answer;
}

} // namespace testing_support
