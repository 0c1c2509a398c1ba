#pragma once
// Changes stereochemistry by moving atoms: mirrors the selected molecules in
// z, turns the smaller side of a selected double bond about the bond, or
// inverts selected stereocentres by swapping two substituents (at a ring
// bridgehead, by pushing the centre through the plane of its neighbours and
// relaxing the surroundings with the force field).
//
// The relaxation jitters atoms with the default generator; a command keeps a
// seed, copied with it, so that a run again moves every atom the same way.

#include "datamodel/objects/Command.h"

#include <cstdint>
#include <string>

namespace Orlun_MolecularDataModel {
class Atom;
class Bondable;
class Matrix4x4;
class OrdCollection;
} // namespace Orlun_MolecularDataModel

class CmdInvert : public Orlun_MolecularDataModel::Command {
public:
    using Atom = Orlun_MolecularDataModel::Atom;
    using Bondable = Orlun_MolecularDataModel::Bondable;
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Matrix4x4 = Orlun_MolecularDataModel::Matrix4x4;
    using OrdCollection = Orlun_MolecularDataModel::OrdCollection;

    CmdInvert();
    CmdInvert(const CmdInvert& other) = default;
    CmdInvert& operator=(const CmdInvert& other) = default;
    ~CmdInvert() override;

    // The argument is not read.
    static Command* Create(const char* args);

    Command* Copy() const override;
    // Selected molecules, else selected bonds, else selected atoms. True.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    bool IsSuitable(const ChemDoc* doc) const override;

    // "&Invert Atom(s)", "&Invert Molecule(s)", "&Invert Bond(s)" or "&Invert".
    virtual std::string GetMenuName(const ChemDoc* doc) const;

protected:
    // Each molecule mirrored in the plane through its centre normal to z.
    virtual void InvertSelectedMolecules(const OrdCollection& molecules);
    // Each double bond outside a ring (order above 1, at most 2.5) has its
    // smaller side turned by 180 degrees; a bond with an empty side stops.
    virtual void InvertBond(const OrdCollection& bonds);
    virtual void InvertAtoms(const OrdCollection& atoms);
    virtual void InvertOneAtom(Atom* atom);
    // Appends the atoms reached from start, start itself left out, without
    // entering far or a neighbour of far other than start; returns their number.
    virtual int CollectAtoms(OrdCollection& atoms, Bondable* start, Bondable* far);
    virtual void TransformAtoms(const OrdCollection& atoms, const Matrix4x4& matrix);
    // The first selected object is an sp3 atom with more than two heavy neighbours.
    virtual bool CheckForAtoms(const ChemDoc* doc) const;
    // The first selected bond is a double bond outside a ring.
    virtual bool CheckForBonds(const ChemDoc* doc) const;
    virtual bool CheckForMolecules(const ChemDoc* doc) const;

    // Relaxes the atoms within 8 bonds of atom, holding it and a shell of
    // atoms beyond them fixed.
    void CleanAroundAtom(Atom* atom);

    uint32_t GetSeed() const { return m_seed; }

private:
    uint32_t m_seed;
};
