#include "ProgramTest.h"
#include "TestWorkspace.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/FocusChecks.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// A window whose handlers do whatever the test gives them, reached the ways
// the program's windows are: a button, a signal with an argument, a leave
// check, the window closing.
class frmThrowing : public ui::Form {
    Q_OBJECT
public:
    frmThrowing()
    {
        setObjectName(u"frmThrowing"_s);
        auto* layout = new QVBoxLayout(this);
        txtName = new QLineEdit(this);
        txtOther = new QLineEdit(this);
        btnSave = new QPushButton(u"Save"_s, this);
        layout->addWidget(txtName);
        layout->addWidget(txtOther);
        layout->addWidget(btnSave);
        ui::on(btnSave, &QPushButton::clicked, this, &frmThrowing::btnSave_Click);
        ui::on(txtName, &QLineEdit::textChanged, this, [this](const QString& text) { txtName_Change(text); });
        ui::FocusChecks::onLeave(txtName, [this] { txtName_LostFocus(); });
    }
    void btnSave_Click() { run(); }
    void txtName_Change(const QString& text) { changedTo = text; run(); }
    void txtName_LostFocus() { run(); }
    void Form_Unload() override { run(); }

    void run()
    {
        ++runs;
        if (work)
            work();
    }

    QLineEdit* txtName;
    QLineEdit* txtOther;
    QPushButton* btnSave;
    std::function<void()> work;
    int runs = 0;
    QString changedTo;
};

class HandlerBoundary : public ProgramTest {
protected:
    int zones() { return db::scalar(conn(), u"SELECT COUNT(*) FROM Zone"_s).toInt(); }
    // A save that fails on its second write.
    void failingSave()
    {
        db::Transaction tx(conn());
        db::exec(conn(), u"INSERT INTO Zone (Name) VALUES (?)"_s, {u"NORTH"_s});
        db::exec(conn(), u"INSERT INTO NoSuchTable (Name) VALUES (?)"_s, {u"NORTH"_s});
        tx.commit();
    }

    TestWorkspace workspace;
};

// Whatever a handler throws stops at the handler: it is shown, its writes are
// undone, and the window and the program go on.
TEST_F(HandlerBoundary, WhatAHandlerThrowsIsShownWhereItHappened)
{
    struct Case {
        const char* what;
        std::function<void()> work;
        QString title, text; // the box shown (text: its beginning)
    };
    const Case cases[] = {
        {"database error", [this] { failingSave(); }, u"Database Error"_s, {}},
        {"database error without words", [] { throw db::Error({}); }, u"Database Error"_s,
         u"The database reported a failure without giving a reason."_s},
        {"other exception", [] { throw std::runtime_error("the label printer is gone"); }, u"Unexpected Error"_s,
         u"The action stopped on an unexpected error: the label printer is gone"_s},
        {"not an exception class", [] { throw 42; }, u"Unexpected Error"_s,
         u"The action stopped on an unexpected error."_s},
    };
    auto* f = ui::Workspace::open<frmThrowing>().first;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        f->work = k.work;
        messages.clear();
        messages.answerOk(k.text);
        f->btnSave->click();
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().title, k.title);
        EXPECT_EQ(messages.last().kind, ui::BoxKind::OkExclamation);
        EXPECT_FALSE(messages.last().text.isEmpty());
        EXPECT_EQ(zones(), 0);
        EXPECT_EQ(conn().transactionDepth(), 0);
    }
    // The window still answers.
    f->work = {};
    const int before = f->runs;
    f->btnSave->click();
    EXPECT_EQ(f->runs, before + 1);
}

TEST_F(HandlerBoundary, EveryWayIntoAHandlerIsGuarded)
{
    auto* f = ui::Workspace::open<frmThrowing>().first;
    f->work = [this] { failingSave(); };
    const auto expectShown = [&](const char* way) {
        SCOPED_TRACE(way);
        EXPECT_EQ(messages.pending(), 0);
        EXPECT_EQ(messages.last().title, u"Database Error"_s);
        EXPECT_EQ(zones(), 0);
    };

    messages.answerOk();
    f->txtName->setText(u"Cobb"_s);
    EXPECT_EQ(f->changedTo, u"Cobb"_s);
    expectShown("a signal with an argument");

    f->txtName->setFocus();
    QApplication::processEvents();
    messages.answerOk();
    f->txtOther->setFocus();
    QApplication::processEvents();
    ui::FocusChecks::flush();
    expectShown("a leave check");

    messages.answerOk();
    f->unload();
    expectShown("the window closing");
}

// A box shown the way the program shows one: its own event loop runs what
// was waiting meanwhile (a leave check put off by a focus change).
class ModalMessages : public ScriptedMessages {
public:
    ui::Answer show(const ui::ShownBox& box) override
    {
        const ui::Answer answer = ScriptedMessages::show(box);
        QApplication::processEvents();
        return answer;
    }
};

// The server gone, a click on Save fails in one step, again in the next,
// and in the leave check that the box's event loop runs: one box, the first
// failure's. The next click shows its own.
TEST_F(HandlerBoundary, AHandlerShowsItsFirstFailureOnly)
{
    auto* f = ui::Workspace::open<frmThrowing>().first;
    int failures = 0;
    const auto lost = [&failures] {
        ++failures;
        throw db::Error(u"The connection to the database was lost and cannot be made again: refused (%1)"_s.arg(failures));
    };
    f->txtName->setFocus();
    QApplication::processEvents();
    f->work = [&] {
        ui::guarded(lost);
        lost();
    };

    ModalMessages modal;
    modal.answerOk(u"cannot be made again: refused (1)"_s);
    f->btnSave->setFocus(); // as the click's press moves it
    f->btnSave->click();
    EXPECT_EQ(failures, 4) << "the save's two steps and the leave check's";
    ASSERT_EQ(modal.shown().size(), 1u);
    EXPECT_EQ(modal.last().title, u"Database Error"_s);

    modal.answerOk(u"refused (5)"_s);
    f->btnSave->click();
    EXPECT_EQ(modal.shown().size(), 2u);
    f->work = {};
}

} // namespace

#include "guarded_test.moc"
