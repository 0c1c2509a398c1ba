#pragma once
// Volume grid files: a title, a format line, the box (lengths and angles),
// the interval counts, the layout (fast axis and start indices) and then the
// values, up to 20 a line. The grid becomes one isosurface under the target,
// contoured at the mean of its values. Only the extension selects the format.

#include "import/formats/Importer.h"

#include <string>

namespace Orlun_MolecularDataModel {

class ImportGRD : public Importer {
public:
    Importer* Copy() const override { return new ImportGRD(*this); }
    bool IsFileType(const std::string& type) const override { return type == "grd"; }
    std::string GetFileType() const override { return "grd"; }
    std::string GetFilterString() const override { return "ObrenixII Grid Files (*.grd) |*.grd|"; }
    bool Test(CArchive&) override { return false; }

    // Builds the isosurface when the header is sound and the file holds
    // exactly (nx + 1)(ny + 1)(nz + 1) finite values. A header line missing or
    // refused (too few numbers, a count below 1, a length not above 0, angles
    // that make no cell) fails with "Grid File not read properly (line N)."; a
    // wrong number of values, or one that is not finite, with "Grid File not
    // read properly". Nothing is added to the target on failure.
    bool Import(CArchive& ar, Object* parent) override;
};

} // namespace Orlun_MolecularDataModel
