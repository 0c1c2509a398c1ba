#pragma once
// A handler of the tests of the importer base: the least a handler must say,
// the rest is the base's, with the base's helpers opened to the tests.

#include "import/formats/Importer.h"

#include <string>

namespace Orlun_MolecularDataModel {

class PlainImporter : public Importer {
public:
    Importer* Copy() const override { return new PlainImporter(*this); }
    bool IsFileType(const std::string& type) const override { return type == "plain"; }
    std::string GetFileType() const override { return "plain"; }
    std::string GetFilterString() const override { return "Plain Files (*.plain) |*.plain|"; }
    bool Test(CArchive&) override { return false; }

    using Importer::AddToAcidicSet;
    using Importer::AddToBackboneSet;
    using Importer::AddToBasicSet;
    using Importer::AddToHydrophilicSet;
    using Importer::AddToHydrophobicSet;
    using Importer::AddToSidechainSet;
    using Importer::ColumnText;
    using Importer::MakeCell;
    using Importer::MolNameFromArchive;
    using Importer::ScanWord;
    using Importer::SetErrorMessage;
    using Importer::StrTokCopy;
};

} // namespace Orlun_MolecularDataModel
