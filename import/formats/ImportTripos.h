#pragma once
// Sybyl MOL2 files: MOLECULE, ATOM and BOND record sections, one molecule per
// MOLECULE section, substructures as residues, the file's partial charges and
// typed bonds. Read only.

#include "import/formats/Importer.h"

namespace Orlun_MolecularDataModel {

class ImportTripos : public Importer {
public:
    Importer* Copy() const override { return new ImportTripos(*this); }
    bool IsFileType(const std::string& type) const override { return type == "mol2"; }
    std::string GetFileType() const override { return "mol2"; }
    std::string GetFilterString() const override { return "Sybyl MOL2 Files (*.mol2) |*.mol2|"; }
    // Passes when a line begins with "@<TRIPOS>".
    bool Test(CArchive& ar) override;

    // Reads every MOLECULE section below parent. A section reads at most its
    // count of records and ends early at the next "@<TRIPOS>" line or the end
    // of the data; blank lines and "#" comments are passed over, and the atom
    // table grows as atoms are read, whatever the counts say. Bonds name atoms
    // by the position of their lines; a bond to a missing atom or from an atom
    // to itself is skipped. A substructure is found by its ID among the
    // molecule's: a residue of the molecule's one chain when the residue pool
    // knows the first three characters of its name, else a SubUnit. Fails,
    // leaving what was built unprocessed, on a counts line without two whole
    // numbers (or a negative one), on an atom line without ID, name, position
    // and type, on a short bond line, and on a text without a MOLECULE record.
    bool Import(CArchive& ar, Object* parent) override;

private:
    class Reading;
};

} // namespace Orlun_MolecularDataModel
