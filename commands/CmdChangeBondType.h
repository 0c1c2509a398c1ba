#pragma once
// Sets the type of every selected bond between two heavy atoms, or with type 0
// cycles it: single to double, double to triple, anything else to single.
// Rings are perceived again, without aromaticity, in the molecules changed.

#include "commands/CmdSketch.h"

#include <cstdint>
#include <string>

class CmdChangeBondType : public CmdSketch {
public:
    CmdChangeBondType() = default;
    explicit CmdChangeBondType(int type);
    CmdChangeBondType(const CmdChangeBondType& other) = default;
    CmdChangeBondType& operator=(const CmdChangeBondType& other) = default;
    ~CmdChangeBondType() override;

    // The type after current when the command cycles.
    static int NextInCycle(int current);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

private:
    int32_t m_type = 0;
};
