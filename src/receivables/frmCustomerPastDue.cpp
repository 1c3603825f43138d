/*
 * Asks whether a sale or shipment should go on for a customer with overdue invoices, and passes
 * the yes or no to the window that asked. askCustomerPastDue opens or takes over the window and
 * hands over to LoadCustomer, which checks the database. The answer travels through m_answer: the
 * check and the buttons set it and call unload, and Form_Unload gives it to the continuation held
 * in m_caller. m_answer must therefore be right before unload is called.
 */
#include "receivables/frmCustomerPastDue.h"

#include "platform/core/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FreshInput.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/Workspace.h"
#include "receivables/rules/PastDue.h"
#include "shell/AppState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;
using shell::AppState;

namespace receivables {

frmCustomerPastDue::frmCustomerPastDue(QWidget* parent) : ui::Form(parent), m_freshInput(new ui::FreshInputOnly(this))
{
    setObjectName(u"frmCustomerPastDue"_s);
    setWindowTitle(u"Customer Has Invoices Past Due"_s);

    lblCustomerName = ui::label(this, u"lblCustomerName"_s);
    QFont bold = lblCustomerName->font();
    bold.setBold(true);
    lblCustomerName->setFont(bold);
    auto* notice = new QLabel(u"This customer has one or more invoices past due.\n"
                              "Do you want to continue with this sale or shipment?"_s,
                              this);
    btnDelete = ui::button(this, u"btnDelete"_s, u"Yes"_s);
    btnDelete->setDefault(true);
    btnCancel = ui::button(this, u"btnCancel"_s, u"No"_s);
    setCancelButton(btnCancel);

    auto* customer = new QHBoxLayout;
    customer->addWidget(new QLabel(u"Customer:"_s, this));
    customer->addWidget(lblCustomerName, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnCancel);
    auto* page = new QVBoxLayout(this);
    page->addLayout(customer);
    page->addWidget(notice);
    page->addLayout(buttons);
    page->setSizeConstraint(QLayout::SetFixedSize);
    QWidget::setTabOrder(btnDelete, btnCancel);

    ui::on(btnDelete, &QPushButton::clicked, this, &frmCustomerPastDue::btnDelete_Click);
    ui::on(btnCancel, &QPushButton::clicked, this, &frmCustomerPastDue::btnCancel_Click);
}

void frmCustomerPastDue::LoadCustomer(const QString& customer, Continuation caller)
{
    // One question at a time: the caller that waits gets its no (and its
    // window back) before the window turns to the next one.
    answerCaller(false);
    lblCustomerName->setText(customer);
    m_freshInput->askedNow();
    m_caller = std::move(caller);
    // Starts as no, so that the close box and a failed check both refuse; it also wipes the answer
    // left by an earlier question.
    m_answer = false;
    bool pastDue = false;
    // A check that could not be made lets nobody through unasked: the
    // failure is shown and the answer is no.
    if (!ui::guarded([&] {
            // The result goes into a local first, so m_answer turns to yes only after the check
            // has come through without a failure.
            pastDue = hasInvoicePastDue(AppState.db(), customer, core::Clock::today(), AppState.PastDueDays);
        })) {
        unload();
        return;
    }
    // With nothing overdue the yes takes the same way out as a button press, so the caller's
    // continuation runs inside this call.
    if (!pastDue) {
        m_answer = true;
        unload();
    }
}

void frmCustomerPastDue::btnDelete_Click()
{
    m_answer = true;
    unload();
}

void frmCustomerPastDue::btnCancel_Click()
{
    m_answer = false;
    unload();
}

// However the window closes (the buttons, the close box), the caller gets its answer.
void frmCustomerPastDue::Form_Unload() { answerCaller(m_answer); }

void frmCustomerPastDue::answerCaller(bool ok)
{
    // The member is emptied before the call, so each continuation runs once: a second unload, or
    // one caused by the continuation itself, finds nobody waiting.
    if (Continuation waiting = std::exchange(m_caller, {}))
        waiting(ok);
}

void askCustomerPastDue(const QString& customer, frmCustomerPastDue::Continuation answer)
{
    ui::Workspace::open<frmCustomerPastDue>().first->LoadCustomer(customer, std::move(answer));
}

} // namespace receivables
