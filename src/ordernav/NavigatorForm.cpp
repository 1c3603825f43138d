/*
 * Builds the common frame of a navigator window: search criteria on top, then a list of orders,
 * then the lines. A derived window makes its criteria widgets and hands their layout to layOut,
 * opens with openEmpty, and begins each new list with startList.
 */
#include "ordernav/NavigatorForm.h"

#include "platform/grid/Grid.h"

#include <QGroupBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ordernav {

namespace {
const QString LineItems = u"Line Items"_s;
}

NavigatorForm::NavigatorForm(const QString& name, const QString& caption, const QString& listCaption,
                             int widthTwips, QWidget* parent)
    : ui::Form(parent), m_widthTwips(widthTwips)
{
    setObjectName(name);
    setWindowTitle(caption);
    Frame1 = new QGroupBox(u"Search Criteria"_s, this);
    Frame1->setObjectName(u"Frame1"_s);
    Frame2 = new QGroupBox(listCaption, this);
    Frame2->setObjectName(u"Frame2"_s);
    vsfgOrders = new grid::Grid(Frame2);
    vsfgOrders->setObjectName(u"vsfgOrders"_s);
    vsfgOrders->setSelection(grid::Selection::ListBox);
    vsfgOrders->setSortOnHeaderClick(true);
    Frame3 = new QGroupBox(LineItems, this);
    Frame3->setObjectName(u"Frame3"_s);
    vsfgItems = new grid::Grid(Frame3);
    vsfgItems->setObjectName(u"vsfgItems"_s);
    vsfgItems->setSelection(grid::Selection::Row);
    for (grid::Grid* list : {vsfgOrders, vsfgItems})
        list->setEditable(false);
}

void NavigatorForm::layOut(QLayout* criteria)
{
    Frame1->setLayout(criteria);
    (new QVBoxLayout(Frame2))->addWidget(vsfgOrders);
    (new QVBoxLayout(Frame3))->addWidget(vsfgItems);
    auto* page = new QVBoxLayout(this);
    page->addWidget(Frame1);
    // The two lists share the spare height equally, while the criteria keep the height they need.
    page->addWidget(Frame2, 1);
    page->addWidget(Frame3, 1);
    // The criteria were built after the frames of the lists, and so come
    // after them in the Tab chain: the window opens in the first criterion
    // all the same, and Tab goes round from the last one to the lists.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // Works only because setLayout above made the criteria children of Frame1. The window test
        // passes over children that are windows of their own, such as a popup.
        if (Frame1->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->window() == window()) {
            setOpeningField(w);
            break;
        }
    }
}

void NavigatorForm::openEmpty()
{
    placeNavigator(m_widthTwips);
    clearLists();
}

void NavigatorForm::clearLists()
{
    vsfgOrders->clear();
    vsfgItems->clear();
    // The caption may still name an order from showLinesCaption, so it is reset with the lists.
    Frame3->setTitle(LineItems);
}

void NavigatorForm::startList(grid::Grid* list, const QStringList& headers)
{
    // Old rows go first; the headers then become row 0, the fixed one, and their number sets the
    // columns: five headers give five columns.
    list->setRows(0);
    list->setCols(int(headers.size()));
    list->setFixedRows(1);
    list->addRow(headers);
}

void NavigatorForm::showLinesCaption(const QString& caption) { Frame3->setTitle(caption); }

} // namespace ordernav
