#pragma once
// Steps the formal charge of every selected atom by a whole number, or with
// step 0 clears it, and shows the charge in the atom's "FormalCharge" label.
// A fractional charge steps from its numerator: 1/2 plus 1 gives 2.

#include "commands/CmdSketch.h"

#include <cstdint>
#include <string>

class CmdChangeFormalCharge : public CmdSketch {
public:
    CmdChangeFormalCharge() = default;
    explicit CmdChangeFormalCharge(long step);
    CmdChangeFormalCharge(const CmdChangeFormalCharge& other) = default;
    CmdChangeFormalCharge& operator=(const CmdChangeFormalCharge& other) = default;
    ~CmdChangeFormalCharge() override;

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

private:
    int32_t m_step = 0;
};
