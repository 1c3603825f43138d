// The order window answers a clerk's keys: it opens with the focus in the
// customer, Tab walks the header as it reads (past the account figures, and
// on from where it was after the past-due question held the window), Enter
// in the quantity or the price inserts the line and brings it into sight,
// Tab from the item reaches the quantity at once, a refused save puts the
// clerk in the first field it lacks, the past-due question comes once for
// each customer chosen for a new order, an item typed without a sales type
// is asked about only when committed, Ctrl+S saves and closes, Ctrl+W
// closes, and the buttons' tooltips name their keys.
#include "OrderEntryFixture.h"
#include "LateInput.h"
#include "PastDueDouble.h"
#include "Typing.h"
#include "platform/core/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/NumberBox.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Workspace.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/TypeAhead.h"

#include <QApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QMessageBox>
#include <QWindow>
#include <functional>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using orders::frmOrderEntry;

namespace {

QString focused()
{
    QApplication::processEvents();
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// Tab, and the leave check of the box left, which runs once the focus moved.
void tab()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
}

using OrderKeys = OrderEntryTest;

TEST_F(OrderKeys, OpensInTheCustomerAndTabWalksTheHeaderAsItReadsPastTheAccountFigures)
{
    PastDueDouble question;
    workspace = std::make_unique<TestWorkspace>();
    auto* f = ui::Workspace::open<frmOrderEntry>().first;
    ASSERT_EQ(focused(), u"cmbCustomer"_s);

    ASSERT_TRUE(f->cmbCustomer->choose(u"Plain Buyer"_s));
    tab();
    ASSERT_EQ(question.asked, QStringList{u"Plain Buyer"_s});
    EXPECT_FALSE(f->isEnabled()) << "held until the past-due question answers";
    question.answer(true);

    QStringList walked{focused()};
    for (int i = 0; i < 15; ++i) {
        tab();
        walked << focused();
    }
    EXPECT_EQ(walked, QStringList({u"txtOrderNumber"_s, u"cmbTerms"_s, u"cmbSalesRep"_s, u"cmbSalesType"_s,
                                   u"cmbFreight"_s, u"dtOrderDate"_s, u"cmbLocationOE"_s, u"cmbShipMethod"_s,
                                   u"dtRequestedShipDate"_s, u"txtReqDeliveryDate"_s, u"txtAcctNo"_s,
                                   u"cmbOrderType"_s, u"txtFOB"_s, u"txtShipDate"_s, u"txtETA"_s, u"cmbItem"_s}));
}

TEST_F(OrderKeys, EnterInTheQuantityInsertsTheLineAndCtrlSSavesAndCloses)
{
    frmOrderEntry* f = openOrder();
    ASSERT_TRUE(f->cmbFreight->choose(u"Prepay"_s));
    ASSERT_TRUE(f->cmbItem->choose(u"Velvet Blue"_s));
    f->txtQty->setFocus();
    f->txtQty->setText(u"4"_s);
    QTest::keyClick(f->txtQty, Qt::Key_Return);
    ASSERT_EQ(f->lineCount(), 1);
    EXPECT_EQ(f->lineAt(1).Quantity, Money::fromWhole(4));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM OrderItems"_s).toInt(), 1);
}

// Whether the grid shows the whole of the row on screen.
bool inSight(const grid::Grid* g, int row)
{
    const QTableView* view = g->view();
    const QRect cell = view->visualRect(view->model()->index(g->model()->toView(row), 0));
    return cell.isValid() && view->viewport()->rect().contains(cell);
}

TEST_F(OrderKeys, LinesTypedItemQuantityPriceEnterGoInAndStayInSight)
{
    PastDueDouble question(true);
    frmOrderEntry* f = openOrder();
    ASSERT_TRUE(f->cmbFreight->choose(u"Prepay"_s));
    for (int line = 1; line <= 11; ++line) {
        SCOPED_TRACE(line);
        f->cmbItem->setFocus();
        QTest::keyClicks(f->cmbItem, line % 2 ? u"Velvet"_s : u"Linen"_s);
        int steps = 0;
        while (focused() != u"txtQty"_s && steps < 2) {
            tab();
            ++steps;
        }
        ASSERT_EQ(focused(), u"txtQty"_s) << "Tab from the item reaches the quantity in at most two steps";
        QTest::keyClicks(f->txtQty, QString::number(line));
        tab();
        ASSERT_EQ(focused(), u"txtPriceEach"_s);
        f->txtPriceEach->selectAll();
        QTest::keyClicks(f->txtPriceEach, u"5.25"_s);
        QTest::keyClick(f->txtPriceEach, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(f->lineCount(), line) << "Enter in the price inserted the line";
        EXPECT_EQ(f->lineAt(line).Quantity, Money::fromWhole(line));
        EXPECT_EQ(f->lineAt(line).PriceEach, Money::fromCents(525));
        EXPECT_TRUE(inSight(f->vsfgItems, f->vsfgItems->rows() - 1)) << "the line inserted is in sight";
    }
    EXPECT_FALSE(inSight(f->vsfgItems, f->vsfgItems->fixedRows())) << "the order is longer than the grid shows";
    EXPECT_TRUE(messages.shown().empty());
}

// A clerk typing at speed, key by key into whatever has the focus: each key
// 25 ms after the one before, on a clock the test moves (the one the
// type-ahead reads), with the sample company's key delay of a second.
class FastClerk {
public:
    FastClerk() : m_program(ui::bindTypeAhead(&m_search, &m_keyPressDelay))
    {
        core::Clock::set([this] { return m_start.addMSecs(m_elapsedMs); });
    }
    ~FastClerk()
    {
        core::Clock::setFixed(m_start);
        ui::bindTypeAhead(m_program.state, m_program.keyPressDelay);
    }
    FastClerk(const FastClerk&) = delete;
    FastClerk& operator=(const FastClerk&) = delete;

    void types(const QString& text)
    {
        for (const QChar ch : text) {
            m_elapsedMs += 25;
            typeKeys(QApplication::focusWidget(), QString(ch));
        }
    }
    void presses(Qt::Key key)
    {
        m_elapsedMs += 25;
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
    }
    void pauses(int ms) { m_elapsedMs += ms; }

private:
    ui::TypeAheadState m_search;
    const double m_keyPressDelay = 1.0;
    ui::TypeAheadBinding m_program;
    QDateTime m_start = core::Clock::now();
    qint64 m_elapsedMs = 0;
};

// Item name, Tab, quantity, Enter, and half a second later the next line:
// each line's name is searched afresh, though its first key comes well
// within the key delay of the last key typed into the item box.
TEST_F(OrderKeys, LinesTypedWithinTheKeyDelayEachFindTheirItem)
{
    PastDueDouble question(true);
    frmOrderEntry* f = openOrder();
    FastClerk clerk;
    f->cmbItem->setFocus();
    const QList<QPair<QString, QString>> lines = {
        {u"Velvet Blue"_s, u"4"_s}, {u"Linen Grey"_s, u"6"_s}, {u"linen"_s, u"3"_s}, {u"Velvet"_s, u"2"_s}};
    for (const auto& [item, qty] : lines) {
        SCOPED_TRACE(item.toStdString());
        ASSERT_EQ(focused(), u"cmbItem"_s);
        clerk.types(item);
        clerk.presses(Qt::Key_Tab);
        ASSERT_EQ(focused(), u"txtQty"_s);
        clerk.types(qty);
        clerk.presses(Qt::Key_Return);
        clerk.pauses(500);
    }
    EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
    ASSERT_EQ(f->lineCount(), lines.size());
    const int items[] = {velvet, linen, linen, velvet};
    for (int line = 1; line <= f->lineCount(); ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(f->lineAt(line).Item, items[line - 1]);
        EXPECT_EQ(f->lineAt(line).Quantity, *Money::parse(lines[line - 1].second));
    }
}

// A line the clerk got wrong raises "Not Enough Information" while the keys
// of the next line are on their way: those keys, given before the box, never
// answer it; the clerk's own key, pressed once it is up, does.
TEST_F(OrderKeys, KeysGivenBeforeNotEnoughInformationNeverAnswerIt)
{
    frmOrderEntry* f = openOrder();
    f->txtQty->setFocus();
    f->txtQty->setText(u"4"_s);
    QWindow* window = f->window()->windowHandle();
    const quint32 typedAhead = windowSystemNow(window);
    ui::MessageHandler* scripted = ui::Messages::setHandler(nullptr);
    QString asked;
    AtTheNextBox clerk(
        [&](QMessageBox* box) {
            asked = box->windowTitle() + u": "_s + box->text();
            for (const Qt::Key key : {Qt::Key_L, Qt::Key_I, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return})
                sendKey(box->windowHandle(), key, typedAhead);
        },
        [](QMessageBox* box) { QTest::keyClick(box->windowHandle(), Qt::Key_Return); });
    QTest::keyClick(f->txtQty, Qt::Key_Return);
    ui::Messages::setHandler(scripted);

    EXPECT_EQ(asked, u"Not Enough Information: You must enter Item, Quantity, and Price before saving."_s);
    EXPECT_TRUE(clerk.upWhenAnswered) << "the keys typed ahead answered the box";
    EXPECT_TRUE(clerk.answeredByClerk);
    EXPECT_EQ(f->lineCount(), 0);
    EXPECT_EQ(f->focusWidget(), f->cmbItem) << "the clerk is put back in the item box";
}

// Without a sales type an item typed key by key is asked about when the
// clerk commits it, not at its first key: Enter, leaving the box and a pick
// from the open list each ask once, name the field as its label does, and
// put the clerk in the Sales Type; with one chosen the item committed loads.
TEST_F(OrderKeys, WithoutASalesTypeTheItemIsAskedAboutWhenCommittedNeverAtAKey)
{
    const QString noSalesType = u"You must select a Sales Type before adding items."_s;
    // The keys of a name typed at a clerk's pace build one search.
    ui::TypeAheadState search;
    const double keyPressDelay = 1;
    const ui::TypeAheadBinding program = ui::bindTypeAhead(&search, &keyPressDelay);
    const auto unbind = qScopeGuard([&] { ui::bindTypeAhead(program.state, program.keyPressDelay); });
    frmOrderEntry* f = open();
    f->cmbSalesType->chooseIndex(-1);
    f->cmbItem->setFocus();
    ASSERT_EQ(focused(), u"cmbItem"_s);
    typeKeys(f->cmbItem, u"Vel"_s);
    EXPECT_TRUE(messages.shown().empty()) << "asked while the name was typed";
    EXPECT_EQ(ui::chosenText(f->cmbItem), u"Velvet Blue"_s) << "every key went to the type-ahead";
    EXPECT_EQ(focused(), u"cmbItem"_s);
    EXPECT_TRUE(f->txtItemID->text().isEmpty()) << "nothing loaded without a sales type";

    const std::pair<const char*, std::function<void()>> commits[] = {
        {"Enter", [f] { QTest::keyClick(f->cmbItem, Qt::Key_Return); }},
        {"leaving the box", [] { tab(); }},
        {"a pick from the open list",
         [f] {
             f->cmbItem->showPopup();
             QTest::keyClick(f->cmbItem->view(), Qt::Key_Up);
             QTest::keyClick(f->cmbItem->view(), Qt::Key_Return);
             // A window manager gives the window back its keys when the
             // list closes; the offscreen platform leaves the list active.
             f->window()->activateWindow();
         }},
    };
    size_t asked = 0;
    for (const auto& [how, commit] : commits) {
        SCOPED_TRACE(how);
        f->cmbItem->setFocus();
        ASSERT_EQ(focused(), u"cmbItem"_s);
        messages.answerOk(noSalesType);
        commit();
        EXPECT_EQ(focused(), u"cmbSalesType"_s);
        ASSERT_EQ(messages.shown().size(), ++asked) << "asked once";
        EXPECT_EQ(messages.last().title, u"Select Sales Type"_s);
    }
    EXPECT_TRUE(f->txtItemID->text().isEmpty());

    ASSERT_TRUE(f->cmbSalesType->choose(u"Regular"_s));
    f->cmbItem->setFocus();
    ASSERT_EQ(ui::chosenText(f->cmbItem), u"Linen Grey"_s) << "the pick";
    QTest::keyClick(f->cmbItem, Qt::Key_Return);
    EXPECT_EQ(f->txtItemID->text(), QString::number(linen));
    EXPECT_EQ(f->txtPriceEach->text(), u"4"_s);
    EXPECT_EQ(focused(), u"cmbItem"_s);
    EXPECT_EQ(messages.shown().size(), asked);
}

TEST_F(OrderKeys, ARefusedSaveGoesToTheFirstFieldItLacks)
{
    PastDueDouble question(true);
    struct Case {
        const char* lacking;
        std::function<void(frmOrderEntry*)> arrange;
        QString field;
        const char* message;
    };
    const auto ready = [](frmOrderEntry* f) {
        ASSERT_TRUE(f->cmbFreight->choose(u"Prepay"_s));
        enterLine(f, u"Velvet Blue"_s, u"4"_s);
    };
    const char* required = "required";
    const Case cases[] = {
        {"the customer", [](frmOrderEntry* f) { f->cmbCustomer->chooseIndex(-1); }, u"cmbCustomer"_s, required},
        {"the freight terms", [](frmOrderEntry*) {}, u"cmbFreight"_s, required},
        {"the ship-from",
         [&](frmOrderEntry* f) {
             ready(f);
             f->cmbLocationOE->chooseIndex(-1);
         },
         u"cmbLocationOE"_s, required},
        {"the lines", [](frmOrderEntry* f) { ASSERT_TRUE(f->cmbFreight->choose(u"Prepay"_s)); }, u"cmbItem"_s,
         required},
        {"the freight",
         [&](frmOrderEntry* f) {
             ready(f);
             f->txtFreight->clear();
         },
         u"txtFreight"_s, required},
        {"the payment type of a direct sale",
         [&](frmOrderEntry* f) {
             ready(f);
             f->chkDirectSale->setChecked(true);
         },
         u"cmbPaymentType"_s, "Payment Type and Payment Amount are required."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lacking);
        frmOrderEntry* f = openOrder();
        c.arrange(f);
        // The clerk is elsewhere: on the header's last tab, in the memo.
        f->tbsInfo->setCurrentIndex(f->tbsInfo->count() - 1);
        f->txtMemo->setFocus();
        messages.answerOk(QString::fromLatin1(c.message));
        f->btnSave_Click();
        EXPECT_EQ(messages.pending(), 0);
        EXPECT_EQ(messages.last().title, u"Required Fields"_s);
        EXPECT_FALSE(f->isUnloaded());
        EXPECT_EQ(focused(), c.field);
        discardHeldWork();
    }
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM Orders"_s).toInt(), 0);
}

TEST_F(OrderKeys, ThePastDueQuestionComesOncePerCustomerChosen)
{
    PastDueDouble question(true);
    // Into the customer box and out to a line of the order, again and again.
    const auto backAndForth = [](frmOrderEntry* f) {
        for (int i = 0; i < 3; ++i) {
            f->cmbCustomer->setFocus();
            QApplication::processEvents();
            f->vsfgItems->view()->setFocus();
            QApplication::processEvents();
        }
    };
    frmOrderEntry* f = openOrder();
    f->cmbCustomer->setFocus();
    tab();
    enterLine(f, u"Velvet Blue"_s, u"4"_s);
    backAndForth(f);
    EXPECT_EQ(question.asked, QStringList{u"Plain Buyer"_s});
    // Another customer chosen is asked about once.
    f->cmbCustomer->setFocus();
    ASSERT_TRUE(f->cmbCustomer->choose(u"ACME"_s));
    tab();
    backAndForth(f);
    EXPECT_EQ(question.asked, (QStringList{u"Plain Buyer"_s, u"ACME"_s}));
    discardHeldWork();

    // A stored order: its sale was made, nothing is asked as its box and
    // its lines are clicked.
    const int id = saveNewOrder({{u"Velvet Blue"_s, u"4"_s}});
    question.asked.clear();
    backAndForth(openStored(id));
    EXPECT_TRUE(question.asked.isEmpty());
}

TEST_F(OrderKeys, ANoAsksAgainWhenTheCustomerIsChosenAgain)
{
    PastDueDouble question(false);
    frmOrderEntry* f = openOrder();
    f->cmbCustomer->setFocus();
    tab();
    EXPECT_EQ(ui::chosenText(f->cmbCustomer), QString()) << "No cleared the customer";
    f->cmbCustomer->setFocus();
    ASSERT_TRUE(f->cmbCustomer->choose(u"Plain Buyer"_s));
    tab();
    EXPECT_EQ(question.asked, (QStringList{u"Plain Buyer"_s, u"Plain Buyer"_s}));
}

TEST_F(OrderKeys, CtrlWClosesAndTheButtonsNameTheirKeys)
{
    frmOrderEntry* f = open();
    EXPECT_EQ(f->btnSave->toolTip(), u"Save and Close (Ctrl+S)"_s);
    QStringList close{u"Esc"_s};
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Close))
        close << keys.toString(QKeySequence::NativeText);
    EXPECT_EQ(f->btnExit->toolTip(), u"Exit (%1)"_s.arg(close.join(u", "_s)));
    EXPECT_TRUE(close.contains(u"Ctrl+W"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(f->isUnloaded());
}

} // namespace
