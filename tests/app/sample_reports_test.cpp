// The sample business fills every report: each item of the Reports menu, run
// with its dialog's defaults (the day's dates) on a business trading up to
// today, shows rows. Where a dialog refuses to run without a choice (an
// order, a vendor, a location), the first one its list offers is taken, and
// a figure it asks to be typed is given as 1.
#include "ProgramScreen.h"
#include "platform/core/Clock.h"
#include "ShownReport.h"
#include "platform/core/Clock.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ReportDialog.h"
#include "platform/ui/Workspace.h"
#include "shell/MenuCommands.h"
#include "shell/MenuTree.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSet>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

class SampleReports : public ProgramScreen {
protected:
    gendata::Options business() const override
    {
        gendata::Options o;
        o.scale = gendata::Scale().scaled(0.01);
        o.today = core::Clock::today();
        return o;
    }
};

// The items of the Reports menu and its submenus that show a report.
QList<const shell::MenuEntry*> reportItems()
{
    QSet<QString> menus{u"Reports"_s};
    QList<const shell::MenuEntry*> out;
    for (const shell::MenuEntry& e : shell::menuTree()) {
        if (!menus.contains(QString::fromLatin1(e.parent)))
            continue;
        if (e.kind == shell::MenuKind::Menu)
            menus.insert(QString::fromLatin1(e.name));
        else
            out << &e;
    }
    return out;
}

// What a user must still give before the dialog runs: the first entry of
// every list left empty, 1 in every figure box left empty.
void giveWhatIsAskedFor(ui::ReportDialog* dialog)
{
    for (QComboBox* list : dialog->findChildren<QComboBox*>())
        if (list->currentText().isEmpty() && list->count() > 0)
            list->setCurrentIndex(0);
    for (ui::ListBox* list : dialog->findChildren<ui::ListBox*>())
        if (list->tickedTexts().isEmpty() && list->count() > 0)
            list->setTicked(0, true);
    for (QLineEdit* box : dialog->findChildren<QLineEdit*>())
        if (box->objectName() != u"txtSearch"_s && box->text().isEmpty() && box->isEnabled()
            && !qobject_cast<QComboBox*>(box->parentWidget()))
            box->setText(u"1"_s);
}

// Reports whose rows depend on a choice a user makes knowing the business (a
// state, the customers of a category, a shipment, a price, a week's need, an
// item with history), which taking the first entry of each list does not make.
const QSet<QString> ChosenByHand{u"SalesByState"_s,         u"mnuSalesByCategoryAndcustomer"_s, u"InvOrdStatusReport"_s,
                                 u"BOL"_s,                  u"ShipmentDetailReport"_s,          u"mnuAvailableInventoryAsOf"_s,
                                 u"ItemHistoryReport"_s};

TEST_F(SampleReports, EveryReportShowsRowsUnderItsDialogsDefaults)
{
    AnswerEveryBox boxes;
    const QList<const shell::MenuEntry*> items = reportItems();
    ASSERT_GT(items.size(), 40);
    for (const shell::MenuEntry* item : items) {
        const QString name = QString::fromLatin1(item->name);
        if (ChosenByHand.contains(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        closeViewer();
        boxes.texts.clear();
        shell::chooseMenuItem(name);
        QApplication::sendPostedEvents();
        if (item->kind == shell::MenuKind::Window) {
            QMdiSubWindow* sub = mdi().workspace()->activeSubWindow();
            auto* dialog = sub ? qobject_cast<ui::ReportDialog*>(sub->widget()) : nullptr;
            if (!dialog) {
                ADD_FAILURE() << "no report dialog";
                continue;
            }
            dialog->btnOK_Click();
            QApplication::sendPostedEvents();
            if (!shownReport() && !boxes.texts.isEmpty()) {
                giveWhatIsAskedFor(dialog);
                boxes.texts.clear();
                dialog->btnOK_Click();
                QApplication::sendPostedEvents();
            }
        }
        const auto shown = shownReport();
        if (!shown) {
            ADD_FAILURE() << "no report shown; boxes: " << boxes.texts.join(u" | "_s).toStdString();
            continue;
        }
        EXPECT_GT(shown->data().size(), 0u) << shown->name().toStdString();
    }
}

} // namespace
