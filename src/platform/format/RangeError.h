#pragma once

#include <QByteArray>
#include <QString>
#include <exception>
#include <utility>

namespace format {

// A figure refused because it is out of range: an amount or quantity that
// money cannot hold (a sum, a product, a conversion from a double or from a
// stored value that would pass 64 bits of ten-thousandths), or a value beyond
// the limit of its field (platform/format/Limits.h). Nothing that throws it
// has stored anything: the transaction it ran in rolls back, and the window
// keeps what was typed; ui::guarded shows its text, titled as a field's own
// refusal ("Invalid Entry").
//
// Money throws it without words of its own; the rule that knows what it was
// working out gives them (whenTooLarge), so the user reads "The total of
// this order is too large to store." rather than a bare figure.
class RangeError : public std::exception {
public:
    RangeError() = default;
    explicit RangeError(QString text) : m_text(std::move(text)), m_what(m_text.toUtf8()) {}

    // The refusal as the user reads it.
    QString text() const { return m_text.isEmpty() ? defaultText() : m_text; }
    // Whether words were given (by a field's limit or a rule's context).
    bool hasText() const { return !m_text.isEmpty(); }
    const char* what() const noexcept override { return m_text.isEmpty() ? "an amount is too large to store" : m_what.constData(); }

    // "An amount is too large to store.": money that ran out of range where
    // no rule said what it was working out.
    static QString defaultText();
    // The title of the box that shows it.
    static QString title();

private:
    QString m_text;
    QByteArray m_what;
};

// Throws RangeError without words: an amount beyond what money holds. Kept
// out of line so that the checked arithmetic stays a few instructions.
[[noreturn]] void throwTooLarge();

// Runs `work`; a RangeError without words of its own that it throws is
// thrown again as `text` ("The total of this order is too large to
// store."). A refusal that has words (a field's limit) passes unchanged.
template <typename F>
decltype(auto) whenTooLarge(const QString& text, F&& work)
{
    try {
        return std::forward<F>(work)();
    } catch (const RangeError& e) {
        if (e.hasText())
            throw;
        throw RangeError(text);
    }
}

} // namespace format
