/*
 * Implements NumberField: setValue keeps the exact value and shows it formatted, converted from
 * metres for a length. Typing drops that exact value, so value() reads the text instead. setMetric
 * reads the current value in the old units and shows it again in the new ones.
 */
#include "winsys/numberfield.h"

#include "core/density.h"
#include "core/numberformat.h"
#include "core/units.h"

NumberField::NumberField(Kind kind, const char* pattern, QWidget* parent, Zeros zeros)
    : QLineEdit(parent), kind_(kind), pattern_(pattern), zeros_(zeros) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000.00")) + 12);
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000.00")) + 12);
    // textEdited fires only on the user's typing, never on setText, so setValue's own display
    // keeps the exact value it just stored.
    connect(this, &QLineEdit::textEdited, this, [this] {
        exact_.reset();
        emit edited();
    });
}

void NumberField::setValue(double value) {
    exact_ = value;
    const double shown = kind_ == Kind::Length ? Units::fromMetres(value, metric_) : value;
    setText(zeros_ == Zeros::Kept ? NumberFormat::format(shown, pattern_)
                                  : NumberFormat::trimmed(shown, pattern_));
}

std::optional<double> NumberField::value() const {
    if (exact_) return exact_;
    const auto typed = Density::parseNumber(text());
    if (!typed) return std::nullopt;
    return kind_ == Kind::Length ? Units::toMetres(*typed, metric_) : *typed;
}

void NumberField::clearValue() {
    exact_.reset();
    clear();
}

void NumberField::setMetric(bool metric) {
    if (metric == metric_) return;
    // Read before metric_ changes, so typed text is taken in the units it was typed in; a plain
    // field or unreadable text gives nothing and is left as typed.
    const auto current = kind_ == Kind::Length ? value() : std::nullopt;
    metric_ = metric;
    if (current) setValue(*current);
}
