// Every answer of a box is pressed by Alt and its letter, once the box is up:
// Save, Discard and Cancel as Yes and No are, so a clerk at the keyboard
// answers the question before changed work is closed without the mouse.
#include "LateInput.h"
#include "ScriptedMessages.h"
#include "TestWorkspace.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Messages.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

TEST(MessageKeys, EveryAnswerIsPressedByItsAccessKey)
{
    ScriptedMessages scripted;
    TestWorkspace workspace;
    struct Case {
        ui::BoxKind kind;
        Qt::Key letter;
        ui::Answer answer;
    };
    const Case cases[] = {
        {ui::BoxKind::SaveDiscardCancel, Qt::Key_S, ui::Answer::Save},
        {ui::BoxKind::SaveDiscardCancel, Qt::Key_D, ui::Answer::Discard},
        {ui::BoxKind::SaveDiscardCancel, Qt::Key_C, ui::Answer::Cancel},
        {ui::BoxKind::YesNo, Qt::Key_Y, ui::Answer::Yes},
        {ui::BoxKind::YesNo, Qt::Key_N, ui::Answer::No},
        {ui::BoxKind::Ok, Qt::Key_O, ui::Answer::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.letter).toString().toStdString());
        QStringList keys;
        AtTheNextBox clerk([](QMessageBox*) {},
                           [&](QMessageBox* box) {
                               for (const QAbstractButton* b : box->buttons())
                                   keys << ui::accessKey(b->text());
                               QTest::keyClick(box->windowHandle(), c.letter, Qt::AltModifier);
                               // A shortcut clicks its button a moment later.
                               QTest::qWaitFor([box] { return !box->isVisible(); }, 1000);
                           });
        ui::MessageHandler* previous = ui::Messages::setHandler(nullptr);
        const ui::Answer answer = ui::Messages::show(c.kind, u"Save the changes to customer Łódź?"_s);
        ui::Messages::setHandler(previous);
        EXPECT_TRUE(clerk.answeredByClerk);
        EXPECT_EQ(answer, c.answer);
        EXPECT_FALSE(keys.contains(QString())) << "a button without an access key";
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << keys.join(u' ').toStdString();
    }
}

// "Save && New" shows an ampersand and marks no key.
TEST(MessageKeys, AButtonWithoutAnAccessKeyTakesTheFirstLetterNoOtherHas)
{
    QAbstractButton* made[4];
    const char* captions[] = {"Save && New", "&Save", "Cancel", "Close"};
    QWidget window;
    QList<QAbstractButton*> buttons;
    for (int i = 0; i < 4; ++i) {
        made[i] = new QPushButton(QString::fromLatin1(captions[i]), &window);
        buttons << made[i];
    }
    ui::giveAccessKeys(buttons);
    EXPECT_EQ(made[0]->text(), u"S&ave && New"_s);
    EXPECT_EQ(made[1]->text(), u"&Save"_s);
    EXPECT_EQ(made[2]->text(), u"&Cancel"_s);
    EXPECT_EQ(made[3]->text(), u"C&lose"_s);
    EXPECT_EQ(ui::accessKey(u"Save && &New"_s), u'N');
    EXPECT_TRUE(ui::accessKey(u"Save && New"_s).isNull());
}

} // namespace
