#pragma once
// The native document: a compound file whose sub-storage "Molecular Data
// Model" holds the document's stream in "Contents", or that stream alone (the
// flat form, which the registry writes and the clipboard moves). Reading takes
// either form; the compound form is written only through ExportStream.

#include "import/formats/Importer.h"

#include <string>
#include <vector>

class IStorage;

namespace Orlun_MolecularDataModel {

class ImportQRV : public Importer {
public:
    Importer* Copy() const override { return new ImportQRV(*this); }
    // Exactly "qrv" and "qrl".
    bool IsFileType(const std::string& type) const override { return type == "qrv" || type == "qrl"; }
    std::string GetFileType() const override { return "qrv"; }
    std::string GetFilterString() const override { return "Viewer (*.qrv) |*.qrv|"; }
    void AppendFileTypeFilter(std::vector<std::string>& types) const override;
    // The document header anywhere in the data, followed by a version this
    // build reads. Without a header the whole data is scanned.
    bool Test(CArchive& ar) override;
    // The compound file of the archive's file when it is one, else the flat
    // stream from the archive. True; the flat reading's failures are thrown.
    bool ImportChemDoc(CArchive& ar, ChemDoc& doc) override;
    // The flat stream. True.
    bool ExportChemDoc(CArchive& ar, ChemDoc& doc) override;
    bool IsBinary() const override { return true; }
    bool IsExporter() const override { return true; }

    // "Molecular Data Model"
    static std::string GetStreamName();
    // "CONTENTS" of storage, else of its sub-storage GetStreamName(). False for
    // a null storage or when neither reads; the document is then unchanged.
    static bool ImportStream(IStorage* storage, ChemDoc& doc);
    // The same on the root of the compound file at path.
    static bool ImportStream(const std::string& path, ChemDoc& doc);
    // Writes the document into the sub-storage GetStreamName() of storage and
    // commits that sub-storage when the writing succeeded.
    static bool ExportStream(IStorage* storage, ChemDoc& doc);
    // True when the file's document header starts at its second byte (a flat
    // file) or is missing; false when it lies elsewhere (a compound file) or
    // the file cannot be read.
    static bool IsShortFile(const std::string& path);
};

} // namespace Orlun_MolecularDataModel
