#pragma once
// The 56 residue templates of proteins and nucleic acids, keyed by the PDB
// residue name. Built when the data-model library loads, never changed, freed
// when it unloads. No lookup fails: unknown or null names and unknown types
// give the "UNK" template. Names match exactly (no trimming, no case folding).
//
// File readers create chains and residues through the pool by residue name,
// then bond what they read with ConstructResidueBonds: each residue by its
// template's bond method (ResidueBondMethods.h), by distance where that fails,
// with the links between consecutive residues and the disulfide bridges.

#include "core/ExitFunction.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/ResidueStuff.h"
#include "platform/CMapStringTo.h"

#include <cstdint>

namespace Orlun_MolecularDataModel {

class AminoAcid;
class AminoAcidChain;
class Atom3d;
class Chain;
class NucleicAcid;
class NucleicAcidChain;
class Object;
class ResidueData;

class ResiduePool {
public:
    // The single pool, created on the first call.
    static ResiduePool* GetResiduePool();

    ResidueData* GetResidueData(const char* name) const;
    ResidueStuff::ResidueType GetResidueType(const char* name) const;
    LSType GetLSType(const char* name) const;
    // The first template of that type in the map's iteration order (which
    // decides among the nucleotides' several names).
    ResidueData* GetResidueData(ResidueStuff::ResidueType type) const;

    // A protein chain for an amino-acid name, a nucleic-acid chain for a
    // nucleotide, else a plain chain; the parent adopts it.
    Chain* CreateChain(Object* parent, const char* name) const;
    // An amino acid or nucleotide by the name's kind; for a name of neither
    // kind, by the parent: an amino acid under a protein chain, a nucleotide
    // under a nucleic-acid chain, else a plain residue. Typed (and coloured)
    // by the name.
    Residue* CreateResidue(Object* parent, const char* name) const;
    // A one-character name is a one-letter code: the residue is typed by the
    // kind of the first amino-acid template with that symbol (any case), in
    // the map's order, keeping its colour. Longer names and null type it by
    // name.
    AminoAcid* CreateAminoAcid(AminoAcidChain* chain, const char* name) const;
    // As CreateAminoAcid; a one-letter code gives the plain nucleotide (types
    // 21 to 25), never a modified one that shares its symbol.
    NucleicAcid* CreateNucleicAcid(NucleicAcidChain* chain, const char* name) const;

    // Bonds every chain below root: a chain labelled "Water" by distance as a
    // whole, any other residue by residue through the bond methods (by distance
    // where a method fails or leaves an atom unbonded), each residue linked to
    // the one before it within one molecule, and the disulfides once a
    // cysteine is met. Always true.
    bool ConstructResidueBonds(Object* root) const;
    // The peptide link C-N (or C-O where the residue has no N), else the
    // phosphodiester link O3'-P (O3*-P), when the two atoms lie within the sum
    // of their bonding radii. True when the link exists afterwards.
    bool BondBetweenResidues(Residue* residue, Residue* previous) const;
    // Each hydrogen of the residue to every other atom of it, not a hydrogen,
    // within 1.2 angstrom. Always true.
    bool BondHydrogens(Residue* residue) const;
    // Atom::ConstructBonds below object, unless fewer than two atoms lie below
    // it. Always true.
    bool BondByDistance(Object* object) const;
    // In root when it is a molecule and in each molecule below it, bridges the
    // SG atoms of cysteines at most 3 angstrom apart. Always true.
    bool FindDisulfides(Object* root) const;
    // The bond of the given type between the residue's atoms named name1 and
    // name2 (an existing one is retyped), owned by the residue; false when an
    // atom is missing or no bond can be made.
    bool MakeBond(Residue* residue, const char* name1, const char* name2, Bond::BondType type) const;
    // The same for atoms already found; false for a missing one.
    bool MakeBond(Residue* residue, Atom3d* atom1, Atom3d* atom2, Bond::BondType type) const;
    // The child of parent at that index when it is an atom, else null; cheaper
    // than GetChild and IsA for the atoms and bonds that fill residues.
    static Atom3d* AtomChild(const Object& parent, int index);

private:
    ResiduePool();
    ~ResiduePool();
    ResiduePool(const ResiduePool&) = delete;
    ResiduePool& operator=(const ResiduePool&) = delete;

    // The "UNK" template, the fallback of every lookup.
    ResidueData* ReturnNullResData() const;
    // By name, or for a one-character name by the type of the first template in
    // the map's order whose symbol is that code (any case), of that polymer
    // kind and passing accept; "UNK" when none is.
    template <typename Accept>
    void TypeByNameOrCode(Residue* residue, const char* name, LSType lsType, Accept accept) const;
    // Every atom child of the residue has a bond (true without atoms).
    bool CheckAtoms(Residue* residue) const;

    // Run at unload.
    static void DeleteResiduePool();

    int32_t m_count = 0;
    // PDB name to template; owns the templates.
    CMapStringTo<ResidueData*> m_map;

    static ResiduePool* m_pInstance;
    static ExitFunction m_exitFunction;
};

} // namespace Orlun_MolecularDataModel
