// The arithmetic faults of the calculation, raised to the caller as the
// program's own error type rather than clamped or ignored.
#pragma once

#include <stdexcept>
#include <string>

class LensError : public std::runtime_error {
public:
    enum class Kind { Overflow, DivisionByZero, InvalidOperation };

    LensError(Kind kind, const std::string& where)
        : std::runtime_error(describe(kind) + " in " + where), kind_(kind) {}

    Kind kind() const { return kind_; }

    static std::string describe(Kind kind) {
        switch (kind) {
        case Kind::Overflow:
            return "Overflow";
        case Kind::DivisionByZero:
            return "Division by zero";
        case Kind::InvalidOperation:
            return "Invalid floating-point operation";
        }
        return "Arithmetic error";
    }

private:
    Kind kind_;
};
