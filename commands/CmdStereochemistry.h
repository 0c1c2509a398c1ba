#pragma once
// Brings the selected atoms to a wanted chirality: an atom is inverted only
// when its chirality differs from the target (target 0 inverts every centre
// that has one); the marks 6 and 7 are set apart from the configuration.

#include "commands/CmdInvert.h"
#include "datamodel/molecule/Atom.h"

class CmdStereochemistry : public CmdInvert {
public:
    CmdStereochemistry() = default;
    explicit CmdStereochemistry(Atom::Chirality target);
    CmdStereochemistry(const CmdStereochemistry& other) = default;
    CmdStereochemistry& operator=(const CmdStereochemistry& other) = default;
    ~CmdStereochemistry() override;

    // Target 0; the argument is not read.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    bool IsSuitable(const ChemDoc* doc) const override;

    int GetTarget() const { return m_target; }

private:
    int32_t m_target = 0;
};
