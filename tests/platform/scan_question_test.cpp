// The question about the labels a scanner types into a scan box: whatever
// the scanner types while it is up goes on into the box, also keys given
// before it appeared and handed over late, and only the clerk's own answer
// (here Escape) closes it.
#include "LateInput.h"
#include "ScriptedMessages.h"
#include "TestWorkspace.h"
#include "platform/ui/Form.h"
#include "platform/ui/HeldWork.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// A scan station in small: each label read from its box waits as its work.
class frmScanBox : public ui::Form {
    Q_OBJECT
public:
    frmScanBox()
    {
        setObjectName(u"frmScanBox"_s);
        setWindowTitle(u"Scan Box"_s);
        txtScan = new QLineEdit(this);
        (new QVBoxLayout(this))->addWidget(txtScan);
        connect(txtScan, &QLineEdit::returnPressed, this, [this] {
            labels << txtScan->text();
            txtScan->clear();
        });
        heldWork().hold([this] { return labels.join(u'\n'); }).scannedInto(txtScan);
        setEscapeCloses();
    }
    void Form_Load() override { heldWork().blank(u"the labels"_s); }

    QLineEdit* txtScan = nullptr;
    QStringList labels;
};

TEST(ScanQuestion, TypingGoesOnIntoTheScanBoxAndOnlyTheClerkAnswers)
{
    ScriptedMessages scripted;
    const TestWorkspace workspace;
    const QPointer<frmScanBox> f = ui::Workspace::open<frmScanBox>().first;
    f->labels << u"SN00000001"_s;
    const quint32 typed = windowSystemNow(f->window()->windowHandle());

    ui::MessageHandler* before = ui::Messages::setHandler(nullptr);
    bool noDefault = false;
    AtTheNextBox clerk(
        [&](QMessageBox* box) {
            noDefault = box->defaultButton() == nullptr;
            // A label given as the question came up, handed over late, and
            // the next one typed while it is up.
            for (const Qt::Key key : {Qt::Key_S, Qt::Key_N, Qt::Key_A, Qt::Key_Return})
                sendKey(box->windowHandle(), key, typed);
            const quint32 now = windowSystemNow(box->windowHandle());
            for (const Qt::Key key : {Qt::Key_S, Qt::Key_N, Qt::Key_B, Qt::Key_Space, Qt::Key_Return})
                sendKey(box->windowHandle(), key, now);
        },
        [](QMessageBox* box) { sendKey(box->windowHandle(), Qt::Key_Escape, windowSystemNow(box->windowHandle())); });
    f->unload();
    ui::Messages::setHandler(before);

    EXPECT_TRUE(noDefault);
    EXPECT_TRUE(clerk.upWhenAnswered) << "a label answered the question";
    EXPECT_TRUE(clerk.answeredByClerk) << "Escape did not answer it";
    ASSERT_TRUE(f && !f->isUnloaded()) << "Escape cancels";
    EXPECT_EQ(f->labels, (QStringList{u"SN00000001"_s, u"sna"_s, u"snb "_s}));
}

} // namespace

#include "scan_question_test.moc"
