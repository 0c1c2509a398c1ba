#pragma once
// XYZ coordinate files: blocks of an atom count line, a comment line whose
// first word labels the molecule, and one line per atom with an element symbol
// and three coordinates. Each block becomes one molecule, bonded by distance.
// No content test: only the extension selects the format.

#include "core/Point3d.h"
#include "import/formats/Importer.h"

#include <string>
#include <string_view>

namespace Orlun_MolecularDataModel {

class ImportXYZ : public Importer {
public:
    Importer* Copy() const override { return new ImportXYZ(*this); }
    bool IsFileType(const std::string& type) const override { return type == "xyz"; }
    std::string GetFileType() const override { return "xyz"; }
    std::string GetFilterString() const override { return "XYZ Coordinate (*.xyz) |*.xyz|"; }
    bool Test(CArchive&) override { return false; }
    bool IsExporter() const override { return true; }

    // Reads every block below parent. Blank lines where a count is expected
    // are passed over, so blank lines at the end are no error; comment lines
    // are read whole, however long. A count that is no whole number of at
    // least 0 fails with "Unrecognizable XYZ file format (nLines).", an atom
    // line that is not a symbol and three finite numbers, or the end of the
    // data within a block, with "Unrecognizable XYZ file format (Atom)."; an
    // empty text with "End of file reached.". What was built before a failure
    // stays, not post-processed.
    bool Import(CArchive& ar, Object* parent) override;
    // Writes each molecule below root as a block: its atoms, its label (line
    // breaks written as blanks, "NoName" when empty) and the atoms' symbols
    // and positions in depth-first order.
    bool Export(CArchive& ar, Object* root) override;

private:
    static bool ParseAtomLine(std::string_view line, std::string& symbol, Point3d& position);
};

} // namespace Orlun_MolecularDataModel
