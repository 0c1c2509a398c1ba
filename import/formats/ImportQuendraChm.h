#pragma once
// The handler of pharmacophore query files ("chm"): the reader of
// ImportQuendra, a stricter content test (the QUERY line third, after the two
// header lines) and a writer of queries.

#include "import/formats/ImportQuendra.h"

namespace Orlun_MolecularDataModel {

class ImportQuendraChm : public ImportQuendra {
public:
    ImportQuendraChm() = default;
    ImportQuendraChm(const ImportQuendraChm& other) = default;

    Importer* Copy() const override { return new ImportQuendraChm(*this); }
    bool IsFileType(const std::string& type) const override { return type == "chm"; }
    std::string GetFileType() const override { return "chm"; }
    std::string GetFilterString() const override { return "Quendra Query Files (*.chm) |*.chm|"; }
    // The header text first, "QUER" at the start of the third line.
    bool Test(CArchive& ar) override;
    // The base's read, then the post-processing pass once more.
    bool Import(CArchive& ar, Object* target) override;
    // The header, then the first query under root, or a structure query of
    // its first molecule.
    bool Export(CArchive& ar, Object* root) override;
};

} // namespace Orlun_MolecularDataModel
