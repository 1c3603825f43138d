#pragma once

#include "orders/HandOffs.h"
#include "platform/core/HandOff.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace testing_support {

// The past-due question (orders::pastDueQuestion) while it lives: it records
// whom it was asked about and answers each time with `atOnce`, or, without
// one, holds the answer until the test gives it with answer().
class PastDueDouble {
public:
    explicit PastDueDouble(std::optional<bool> atOnce = std::nullopt);

    // Hands the held answer to the window that asked last.
    void answer(bool ok);

    QStringList asked;

private:
    std::optional<bool> m_atOnce;
    std::function<void(bool)> m_held;
    handoff::Provided<orders::PastDueQuestion> m_provided;
};

} // namespace testing_support
