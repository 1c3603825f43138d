/*
 * Answers the past-due question inside the asking call, or stores the callback for answer().
 */
#include "PastDueDouble.h"

namespace testing_support {

PastDueDouble::PastDueDouble(std::optional<bool> atOnce)
    : m_atOnce(atOnce),
      m_provided(orders::pastDueQuestion,
                 {.loadCustomer = [this](const QString& customer, std::function<void(bool)> answer) {
                      asked << customer;
                      if (m_atOnce)
                          answer(*m_atOnce);
                      else
                          m_held = std::move(answer);
                  }})
{
}

// Needs a question asked first: calling an empty m_held throws std::bad_function_call.
void PastDueDouble::answer(bool ok)
{
    m_held(ok);
}

} // namespace testing_support
