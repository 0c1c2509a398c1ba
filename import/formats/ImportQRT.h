#pragma once
// The text data-model files of another modelling program (extension qrt,
// first line "# QRT TARVEX2 ..."): a nested list of numbered objects in
// parentheses, each with typed attribute lines. Models become molecules
// (inside a periodic cell when the model says so), sequences and subunits
// chains and residues, atoms atoms or replicate atoms, bonds bonds.
//
// The file is read into a scratch tree and moved under the parent only when
// the whole of it was read, so a failure leaves the parent as it was.
//
// Objects nest: each ")" closes the object opened last and gives up what that
// object pushed (a model's molecule and cell, a sequence's chain, a subunit's
// residue); an unknown object is skipped with whatever it holds. Attribute
// values are read by one tokenizer: a quoted text is one value (trimmed, cut
// to textLimit characters), lists are the words between parentheses, a line
// ending in a lone backslash continues on the next, numbers are read in the C
// locale and whole. A known attribute whose value does not read fails the
// read, naming the line.
//
// Each model keeps its own cell, periodic mode, version flag, build settings
// and object records. Notes (cell vectors that were not aligned, images left
// out) are left in the message of a read that succeeded.

#include "import/formats/Importer.h"

#include <string>
#include <string_view>
#include <vector>

namespace Orlun_MolecularDataModel {

class ImportQRT : public Importer {
public:
    // The longest text an attribute keeps (labels, residue names).
    static constexpr size_t textLimit = 255;

    Importer* Copy() const override { return new ImportQRT(*this); }
    bool IsFileType(const std::string& type) const override { return type == "qrt"; }
    std::string GetFileType() const override { return "qrt"; }
    std::string GetFilterString() const override { return "Tarvex2 Files (*.qrt) |*.qrt|"; }
    // Whether the first line begins with "# QRT TARVEX2".
    bool Test(CArchive& ar) override;
    // Reads the whole file below parent. Fails, parent untouched, with
    // "Unexpected end of file." when the data end inside an atom, bond,
    // symmetry or subunit header or a sequence list, "Could not create Cell."
    // for cell vectors that make no cell, or a message naming the line of a
    // value that does not read.
    bool Import(CArchive& ar, Object* parent) override;

protected:
    // Every molecule below parent gets "3DMol" = 1, empty named groups go, and
    // a molecule without an amino-acid chain loses its first protein sequence.
    virtual void Cleanup(Object* parent);

private:
    struct ReadState;
    struct ModelState;
    struct Attribute;

    // The space-group table's setting choice for the file's option of the
    // group: the option itself unless the option table maps it.
    virtual bool C2SGOptionToViewer(unsigned spaceGroup, unsigned option, unsigned& choice) const;

    bool ReadObjects(CArchive& ar, ReadState& state);
    bool OpenObject(ReadState& state, int number, std::string_view type);
    void CloseObject(ReadState& state);
    bool ReadAttribute(ReadState& state, const Attribute& attribute);
    bool ReadModelAttribute(ReadState& state, const Attribute& attribute);
    bool ReadAtomAttribute(ReadState& state, const Attribute& attribute);
    bool ReadBondAttribute(ReadState& state, const Attribute& attribute);
    bool ReadSubunitAttribute(ReadState& state, const Attribute& attribute);
    // The cell of the current model, once "PeriodicType" 100 asked for one.
    bool MakePendingCell(ReadState& state);
    void FinishAtom(ReadState& state);
    void FinishBond(ReadState& state);
    // Images, IDs, bonds and the cell of one model after the last line.
    void FinishModel(ModelState& model, std::vector<std::string>& notes);
};

} // namespace Orlun_MolecularDataModel
