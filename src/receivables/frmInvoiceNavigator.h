#pragma once

#include "platform/db/ChangedRows.h"
#include "platform/ui/Form.h"
#include "receivables/rules/InvoiceLists.h"

#include <QList>
#include <QSet>
#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace grid {
class Grid;
class PageSource;
}
namespace ui {
class ComboBox;
class DatePicker;
}

namespace receivables {

// The columns of the navigator's invoice list (vsfgInvoices).
namespace invoicenavcol {
enum Col : int {
    ID,
    Customer,
    InvoiceDate,
    DueDate,
    Subtotal,
    Freight,
    Misc,
    Discount,
    Tax,
    Total,
    Terms,
    Shipment,
    Order,
    Memo,
    Printed,
    Paid,
    Count
};
}
// The columns of its payment list (vsfgPayments).
namespace paymentcol {
enum Col : int { PaymentID, Date, PmtAmount, AdjAmount, PmtMethod, CheckNo, EnteredBy, Count };
}

// "Invoice Navigator": finds invoices by customer, number, printed state and
// invoice date (never one dated before the user's access date), lists the
// payments of the selected one, prints or previews its document, opens the receipt
// behind a payment in the receipt window that fits it, and deletes a
// receipt.
class frmInvoiceNavigator : public ui::Form {
    Q_OBJECT
public:
    explicit frmInvoiceNavigator(QWidget* parent = nullptr);

    // "Search Criteria"
    QGroupBox* fraSearchCriteria = nullptr;
    ui::ComboBox* cmbCustomer = nullptr;
    ui::ComboBox* cmbInvoice = nullptr;
    QCheckBox* chkInvoice = nullptr; // "Invoice Not Printed"
    QCheckBox* chkDate = nullptr;    // "Invoice Date"
    ui::DatePicker* dtStartDate = nullptr;
    ui::DatePicker* dtEndDate = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnPrintInvoice = nullptr;   // sends the invoice to the printer
    QPushButton* btnPreviewInvoice = nullptr; // shows it in the viewer

    QGroupBox* fraInvoices = nullptr;
    grid::Grid* vsfgInvoices = nullptr;
    QGroupBox* fraPayments = nullptr; // "Invoice <n> Payments" once an invoice is selected
    grid::Grid* vsfgPayments = nullptr;
    QPushButton* btnDeletePayment = nullptr;

    void Form_Load() override;

    // The search with the filters as they stand: the invoice list filled
    // again, the payment list emptied.
    void UpdateGrids();
    // F5: the last search run again as it was asked (whatever the filters
    // hold now), the clerk keeping the place in the list.
    void Refresh();

    // A save stored changes to these invoices (a receipt applied to them, a
    // shipment re-priced them): their rows are read again where they stand,
    // and so are the payments shown.
    void ShowChangedInvoices(const QSet<qint64>& invoices);

    void vsfgInvoices_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void vsfgPayments_DblClick();
    void btnFind_Click();
    void btnClear_Click();
    void btnPrintInvoice_Click();
    void btnPreviewInvoice_Click();
    void btnDeletePayment_Click();
    void btnExit_Click();

private:
    void buildLayout();
    void FillInvoiceNavigatorFilters();
    // The invoice listed on data row `row`; none for the header or no row.
    std::optional<int> invoiceAt(int row) const;
    // The payment listed on the payment list's data row `row`.
    const InvoicePaymentLine* paymentAt(int row) const;
    void showPayments(int invoice);
    // The selected invoice's document, shown or printed (one copy), after the
    // permission and the selection are tested.
    void invoiceDocument(bool preview);
    static std::shared_ptr<grid::PageSource> invoicePages(const InvoiceFilter& filter);
    void showInvoices(const InvoiceFilter& filter);

    std::optional<InvoiceFilter> m_lastFilter;

    QList<InvoicePaymentLine> m_payments; // as listed, row by row
    std::unique_ptr<db::ChangeListener> m_changes;
};

} // namespace receivables
