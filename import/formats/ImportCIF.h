#pragma once
// Crystallographic information files (extension cif): small-molecule CIF and
// the atom-site table of macromolecular mmCIF. Chosen by extension only.
//
// Each data block with atom sites becomes a molecule; an mmCIF block becomes
// one molecule per model, with chains (by "_atom_site.label_asym_id") and
// residues (a new one wherever the chain, number, insertion code or name
// changes). A block's cell parameters make a cell holding its molecules; its
// space group is the symbol's ("_symmetry_space_group_name_H-M",
// "_space_group_name_H-M_alt" and their dotted forms), else the
// International Tables number's, else P1 with a note. Fractional coordinates
// are made Cartesian with the block's cell and the cell is built; mmCIF
// coordinates are Cartesian already and its cells are not built.
//
// The file is read into a scratch tree and moved under the parent only when
// the whole of it was read: a failure leaves the parent as it was. Notes on
// what was read in place of what the file says are the message of a success.

#include "import/formats/CifTokenizer.h"
#include "import/formats/Importer.h"

#include <string>

namespace Orlun_MolecularDataModel {

class ImportCIF : public Importer {
public:
    Importer* Copy() const override { return new ImportCIF(*this); }
    bool IsFileType(const std::string& type) const override { return type == "cif"; }
    std::string GetFileType() const override { return "cif"; }
    std::string GetFilterString() const override { return "Crystallographic Information Files (*.cif) |*.cif|"; }
    bool Test(CArchive&) override { return false; }
    // Reads every data block below parent. Fails, parent untouched, on a file
    // without a data block or without atom sites, coordinates that do not read
    // as numbers or an atom-site loop without all three (the message names
    // the line), a loop cut inside a row, an unclosed quote or text field, or
    // a damaged text.
    bool Import(CArchive& ar, Object* parent) override;

private:
    struct ReadState;
    struct AtomLoop;

    void ReadBlocks(CArchive& ar, ReadState& state);
    // The cell parameters and the space group of the block.
    void ReadItem(const std::string& tag, const CifTokenizer::Token& value, ReadState& state);
    // A loop from its first tag on: the atom sites make atoms, a table of
    // other items is read for its first row's items. Answers the token after it.
    CifTokenizer::Token ReadLoop(CifTokenizer& tokens, ReadState& state);
    void ReadAtom(AtomLoop& loop, ReadState& state);
    // The block's molecules without atoms deleted, the others in its cell,
    // made Cartesian and built there.
    void FinishBlock(ReadState& state);
    // The block's cell under the scratch root, or null when its parameters
    // are missing, placeholders or refused.
    Cell3d* MakeBlockCell(ReadState& state);
};

} // namespace Orlun_MolecularDataModel
