#pragma once

#include "platform/ui/Form.h"

#include <QString>
#include <functional>

class QLabel;
class QPushButton;
namespace ui {
class FreshInputOnly;
}

namespace receivables {

// "Customer Has Invoices Past Due": the question order entry and shipment
// entry ask about a customer (orders::pastDueQuestion). It is not modal:
// the asking window stays disabled until its continuation is called, which
// happens exactly once per request, when this window closes. No key typed
// before the question showed answers it (FreshInput.h), nor one typed before
// the open window turned to another customer.
class frmCustomerPastDue : public ui::Form {
    Q_OBJECT
public:
    // The asking window's continuation (ContinueWithOrder, ContinueWithShipment).
    using Continuation = std::function<void(bool ok)>;

    explicit frmCustomerPastDue(QWidget* parent = nullptr);

    QLabel* lblCustomerName = nullptr;
    QPushButton* btnDelete = nullptr; // "Yes"
    QPushButton* btnCancel = nullptr; // "No"

    // Asks about `customer` for `caller`. A caller still waiting is
    // answered no first. With nothing of the customer past due the answer
    // is yes and the window closes before this returns; otherwise it waits.
    void LoadCustomer(const QString& customer, Continuation caller);

    void btnDelete_Click();
    void btnCancel_Click();
    void Form_Unload() override;

private:
    void answerCaller(bool ok);

    ui::FreshInputOnly* m_freshInput;
    Continuation m_caller;
    bool m_answer = false;
};

// The question as the wiring provides it to order entry and shipment entry:
// the one window opened (or the open one taken over) and asked.
void askCustomerPastDue(const QString& customer, frmCustomerPastDue::Continuation answer);

} // namespace receivables
