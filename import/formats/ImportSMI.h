#pragma once
// SMILES files: one molecule per line, the SMILES text and, after a blank, the
// molecule's label. Registered for writing only; the reading side is called
// directly (no content test can tell a SMILES line from other text).
//
// Writing works on a copy of each molecule, so the document is never touched:
// the copy gets its ring flags and, on carbons with three neighbours, the
// hydrogens that make tetrahedral centres visible ([H] atoms in the text).
// Each fragment is walked depth first; ring-closure numbers are the lowest
// free at the opening atom, and "@"/"@@" are taken over the neighbours in
// the order the text names them.
//
// Reading builds each line's graph (SmilesParser) into a molecule, cleans it
// to 3-D and turns every stereo centre and marked double bond whose
// configuration differs from the text; the message names skipped lines and
// configurations left wrong.

#include "core/Point3d.h"
#include "import/formats/Importer.h"

#include <string>
#include <vector>

class CArchive;

namespace Orlun_MolecularDataModel {

class Atom;
class Bond;
class Molecule;
struct SmilesGraph;

class ImportSMI : public Importer {
public:
    Importer* Copy() const override { return new ImportSMI(*this); }
    // "smi" in any case.
    bool IsFileType(const std::string& type) const override;
    std::string GetFileType() const override { return "smi"; }
    std::string GetFilterString() const override { return "Smiles Files (*.smi) |*.smi|"; }
    bool Test(CArchive&) override { return false; }
    bool IsExporter() const override { return true; }

    // Every line below parent, one molecule each. True when at least one
    // molecule was made; the message names the lines skipped (line, error and
    // position; ten of them, then a count) and the stereo centres that could
    // not be set as written. Without a molecule the answer is false and the
    // message the first skipped line's.
    bool Import(CArchive& ar, Object* parent) override;
    // One line per molecule below root (root itself included), in tree order,
    // a molecule inside another on its line. An atom outside every molecule
    // refuses the write with nothing written. A molecule that needs more than
    // 99 ring closures open at once is left out and named in the message, and
    // the answer is false. Tree events are off while writing and
    // on again after, also when the archive throws.
    bool Export(CArchive& ar, Object* root) override;

    // The writing steps, on the molecule copy being written.
    void WriteSMIAtom(CArchive& ar, Atom* atom);
    // "=" for a double bond, "#" for a triple bond, "-" for any other bond
    // that is not aromatic between two atoms written in lower case; else nothing.
    void WriteSMIBond(CArchive& ar, Bond* bond);
    // Any bond of the atom is aromatic.
    static bool IsAromatic(const Atom* atom);
    // "@" or "@@" by the positions of the atom's four neighbours taken in the
    // order the text names them; empty unless the atom has four neighbours.
    std::string GetStereoParity(Atom* atom) const;
    // The atom's children in the depth-first walk.
    int CountUnexploredAtt(Atom* atom) const;
    // The n-th neighbour (from 0, in bonding order, parent left out) walked
    // before the atom; null when there is none.
    Atom* GetExploredAtt(Atom* atom, Atom* parent, int n) const;

    // The mark of four neighbour vectors (from the centre) in text order: "@"
    // when the last three turn anticlockwise seen from the first.
    static std::string StereoMark(const Point3d* vectors);

private:
    struct Closure {
        int opener;
        int closer;
        Bond* bond;
        int number;
    };
    // What the walk knows of one atom of the molecule copy.
    struct Walked {
        Atom* atom = nullptr;
        int id = 0;
        int parent = -1;
        int pushedBy = -1;
        int openBranch = 0;
        int closeBranch = 0;
        int unexplored = 0;
        // 1 for "/", 2 for "\" before the atom.
        int cisTrans = 0;
        int lackingHydrogens = 0;
        // -1 not asked yet, then 0 or 1.
        int ringStereo = -1;
        bool stereoCentre = false;
        std::vector<int> closures;
    };

    bool FormatMolecule(const Molecule& molecule, std::string& text);
    bool WriteFragment(int start, std::string& text);
    void MarkDoubleBonds(const std::vector<int>& order);
    bool PassesRingStereoTest(int index);
    bool WantsStereoMark(int index);
    std::string BondSymbol(const Bond* bond) const;
    bool WrittenLowerCase(const Atom* atom) const;
    int IndexOf(const Atom* atom) const;
    std::vector<int> TextOrder(int index) const;
    void FormatSMIAtom(Atom* atom, std::string& text);

    // One line into a molecule under parent; the stereo centres left wrong
    // are added to wrong.
    void BuildMolecule(const SmilesGraph& graph, Object* parent, std::vector<std::string>& wrong);

    // State of the molecule being written.
    std::vector<Walked> m_walked;
    std::vector<Closure> m_closures;
    int m_nextId = 0;
    bool m_proStereo = false;
};

} // namespace Orlun_MolecularDataModel
