// A line edit for one number with its unit. A value the program sets is kept
// exactly and shown rounded; once the user types, the text is what counts.
// Lengths are kept in metres and shown in metres or feet; a change of units
// converts what reads as a number and leaves anything else as typed.
#pragma once

#include <optional>
#include <QLineEdit>

class NumberField : public QLineEdit {
    Q_OBJECT

public:
    enum class Kind { Plain, Length };

    // pattern: how a set value is shown ("##0.00"), trailing zeros dropped
    // unless every digit of the pattern is to stay.
    enum class Zeros { Dropped, Kept };
    NumberField(Kind kind, const char* pattern, QWidget* parent = nullptr, Zeros zeros = Zeros::Dropped);

    // Sets the exact value (metres for a length) and shows it.
    void setValue(double value);
    // The exact value if the program set it, else the typed text read in the
    // user's number format and taken to metres for a length; empty when the
    // text is no finite number.
    std::optional<double> value() const;
    // Empties the box and forgets the exact value.
    void clearValue();

    bool metric() const { return metric_; }
    void setMetric(bool metric);

signals:
    // The user changed the text (never sent for changes made by the program).
    void edited();

private:
    Kind kind_;
    const char* pattern_;
    Zeros zeros_;
    bool metric_ = true;
    std::optional<double> exact_;
};
