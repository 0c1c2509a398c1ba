#pragma once
// An integer range typed as a pattern, "low-high" or a single number, that
// property texts are matched against.

#include "core/Pattern.h"

#include <string>

namespace Orlun_MolecularDataModel {

class RegNumber : public Pattern<std::string> {
public:
    // "low-high" sets both bounds, any other non-empty text sets both to its
    // number, and an empty text gives 0 .. 1. The separator is the first '-'
    // after the first character; a text that ends with it is one number.
    // Numbers are read like atol (leading digits, 0 when none) and clamped to
    // the int range.
    explicit RegNumber(const std::string& text);
    RegNumber(const RegNumber& other) = default;
    RegNumber& operator=(const RegNumber& other) = default;
    ~RegNumber() override;

    Pattern<std::string>* Copy() const override;
    // The number of text lies in low .. high; with exact, it equals both.
    bool Match(const std::string& text, bool exact) override;

    // True for "low-high" where both parts are an optional sign and digits.
    static bool IsRegNumber(const std::string& text);

private:
    int m_high;
    int m_low;
};

} // namespace Orlun_MolecularDataModel
