#include "ordernav/OrderDocumentDialogs.h"

#include "ordernav/HandOffs.h"
#include "ordernav/rules/OrderDocumentLists.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/KeysetPages.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "shell/AppState.h"
#include "shell/PermissionNames.h"

#include <QAbstractListModel>
#include <QSignalBlocker>
#include <limits>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace ordernav {

// A list of many orders (every order of some years) read as it is shown, a
// screen at a time as the navigators read theirs: each entry is an order
// ID, shown as its number and keyed by itself. The list's popup reads on
// as it scrolls; finding an entry (by its key, or the type-ahead by the
// beginning of its number) reads down to it.
class OrderIdEntries : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    static constexpr int Screen = grid::GridModel::PageRows;

    // The orders dated from the user's access date on, their first screen
    // read into `list` quietly: the order chosen before (none at first)
    // stays chosen while it is offered.
    void read(db::Connection& c, ui::ComboBox* list)
    {
        const QSignalBlocker quiet(list);
        const QVariant kept = list->chosenKey();
        beginResetModel();
        m_c = &c;
        m_accessDate = AppState.CurrentUserAccessDate;
        m_source = std::make_shared<grid::RecordPages<int>>(
            c, documentOrdersList(m_accessDate), [](const db::Query& q) { return q.value(0).toInt(); },
            [](const int& id) { return grid::SourceRow{{id}, {}}; });
        m_ids.clear();
        m_atEnd = false;
        endResetModel();
        fetchMore({});
        list->setCurrentIndex(kept.isValid() ? list->indexOfKey(kept) : -1);
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_ids.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_ids.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QString::number(m_ids.at(index.row()));
        if (role == Qt::UserRole)
            return m_ids.at(index.row());
        return {};
    }

    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && m_source && !m_atEnd; }
    void fetchMore(const QModelIndex& parent) override
    {
        if (!canFetchMore(parent))
            return;
        QList<int> page;
        for (const grid::SourceRow& row : m_source->next(Screen))
            page.append(int(row.cells.value(0).value.integer().value_or(0)));
        m_atEnd = page.size() < Screen;
        if (page.isEmpty())
            return;
        beginInsertRows({}, int(m_ids.size()), int(m_ids.size() + page.size() - 1));
        m_ids.append(page);
        endInsertRows();
    }

    // An entry not read yet is looked for further down the list, and the
    // list read down to it.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override
    {
        QModelIndexList found = QAbstractListModel::match(start, role, value, hits, flags);
        if (!found.isEmpty() || !canFetchMore({}) || hits != 1 || start.row() != 0)
            return found;
        const int after = m_ids.isEmpty() ? std::numeric_limits<int>::max() : m_ids.last();
        std::optional<int> id;
        const Qt::MatchFlags how = flags & Qt::MatchTypeMask;
        if (role == Qt::UserRole && how == Qt::MatchExactly && value.canConvert<int>())
            id = documentOrderAfter(*m_c, m_accessDate, after, value.toInt());
        else if (role == Qt::DisplayRole && how == Qt::MatchStartsWith)
            id = documentOrderAfter(*m_c, m_accessDate, after, value.toString());
        if (!id)
            return found;
        auto* self = const_cast<OrderIdEntries*>(this);
        while (!m_ids.contains(*id) && canFetchMore({}))
            self->fetchMore({});
        const qsizetype row = m_ids.indexOf(*id);
        return row < 0 ? found : QModelIndexList{index(int(row))};
    }

private:
    db::Connection* m_c = nullptr;
    QDate m_accessDate;
    std::shared_ptr<grid::PageSource> m_source;
    bool m_atEnd = true;
    QList<int> m_ids;
};

// ---------------------------------------------------------------------------

OrderDocumentDialog::OrderDocumentDialog(Setup setup, const QString& listName, QWidget* parent)
    : ReportDialog(std::move(setup), parent)
    , m_list(ui::pickList(this, listName, true))
    , m_orders(new OrderIdEntries(m_list))
{
    m_list->setEntries(m_orders);
    fillAtLoad([this](db::Connection& c) { m_orders->read(c, m_list); });
    addRow(u"Order Number:"_s, m_list);
}

void OrderDocumentDialog::Form_UserChanged() { readOrders(); }

void OrderDocumentDialog::readOrders() { m_orders->read(connection(), m_list); }

int OrderDocumentDialog::chosenOrder() const { return m_list->chosenKey().toInt(); }

bool OrderDocumentDialog::check()
{
    if (m_list->currentIndex() >= 0)
        return true;
    ui::Messages::ok(u"You must select an Order."_s, u"Invalid Selection"_s);
    return false;
}

// ---------------------------------------------------------------------------

frmSalesOrderRpt::frmSalesOrderRpt(QWidget* parent)
    : OrderDocumentDialog({.name = u"frmSalesOrderRpt"_s,
                           .caption = u"Sales Order Report"_s,
                           .permission = QString::fromLatin1(perm::SalesOrderReport)},
                          u"cmbOrdersID"_s, parent)
{
}

// Printed in the user's number of copies; shown, the number plays no part.
bool frmSalesOrderRpt::run()
{
    return orderReports.call(&OrderReports::PrintSalesOrder, chosenOrder(), AppState.SalesOrderPrintQty, previewing(),
                             QString());
}

// ---------------------------------------------------------------------------

frmSalesOrderBORpt::frmSalesOrderBORpt(QWidget* parent)
    : OrderDocumentDialog({.name = u"frmSalesOrderBORpt"_s,
                           .caption = u"Sales Order Back Order Report"_s,
                           .permission = QString::fromLatin1(perm::SalesOrderReport)},
                          u"cmbOrdersID"_s, parent)
{
}

bool frmSalesOrderBORpt::run() { return orderReports.call(&OrderReports::PrintSalesOrderBackOrder, chosenOrder()); }

// ---------------------------------------------------------------------------

frmPickTicketRpt::frmPickTicketRpt(QWidget* parent)
    : OrderDocumentDialog({.name = u"frmPickTicketRpt"_s,
                           .caption = u"Pick Ticket Report"_s,
                           .permission = QString::fromLatin1(perm::PickTicketReport),
                           .after = AfterRun::StaysOpen},
                          u"cmbOrders"_s, parent)
{
    cmbRow = ui::listBox(this, u"cmbRow"_s, ui::ListBox::Mode::Ticks);
    cmbRow->setMinimumHeight(cmbRow->fontMetrics().height() * 12);
    addRow(cmbRow);
    ui::on(cmbOrders, &ui::ComboBox::chosen, this, &frmPickTicketRpt::cmbOrders_Click);
}

void frmPickTicketRpt::cmbOrders_Click()
{
    if (cmbOrders->currentIndex() < 0)
        return;
    cmbRow->clear();
    for (const core::ListEntry& line : pickTicketLines(connection(), chosenOrder()))
        cmbRow->setTicked(cmbRow->addEntry(line.text, line.key), true);
}

void frmPickTicketRpt::chooseOrder(int orderId)
{
    if (cmbOrders->indexOfKey(orderId) < 0)
        readOrders();
    cmbOrders->chooseKey(orderId);
}

// An order the new user is not offered takes its lines with it.
void frmPickTicketRpt::Form_UserChanged()
{
    OrderDocumentDialog::Form_UserChanged();
    if (cmbOrders->currentIndex() < 0)
        cmbRow->clear();
}

bool frmPickTicketRpt::check()
{
    if (!OrderDocumentDialog::check())
        return false;
    if (!cmbRow->tickedKeys().isEmpty())
        return true;
    ui::Messages::ok(u"You must select at least one line."_s, u"Invalid Selection"_s);
    return false;
}

bool frmPickTicketRpt::run()
{
    return orderReports.call(&OrderReports::PrintPickTicketLines, chosenOrder(), previewing(), 1,
                             ui::tickedIds(cmbRow));
}

} // namespace ordernav
