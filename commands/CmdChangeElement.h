#pragma once
// Gives every selected atom a new element. A head, tail or R-group marker is
// replaced by a real atom of the element, bonded singly to the marker's
// neighbours; that atom takes the marker's place and gets hydrogens like the
// others. Rings are perceived again, without aromaticity, in the molecules
// changed.

#include "commands/CmdSketch.h"

#include <string>

class CmdChangeElement : public CmdSketch {
public:
    CmdChangeElement() = default;
    explicit CmdChangeElement(const std::string& element);
    CmdChangeElement(const CmdChangeElement& other) = default;
    CmdChangeElement& operator=(const CmdChangeElement& other) = default;
    ~CmdChangeElement() override;

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

private:
    std::string m_element = "C";
};
