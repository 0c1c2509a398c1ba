#pragma once
// Connection files (.ozs): "# ORXStart" on the first line, then host, port
// and identifier of a controlling service, which the program connects to
// once the user agrees. Nothing is added to the document.

#include "import/formats/Importer.h"

#include <string>
#include <vector>

class ImportConnection : public Orlun_MolecularDataModel::Importer {
public:
    using Object = Orlun_MolecularDataModel::Object;
    // Connects, or throws CFileException.
    using Opener = void (*)(const std::string& host, int port, const std::string& identifier);

    // Host and identifier are at most this long.
    static constexpr size_t maxField = 255;

    Importer* Copy() const override { return new ImportConnection(*this); }
    bool IsFileType(const std::string& type) const override { return type == "ozs"; }
    std::string GetFileType() const override { return "ozs"; }
    // Not offered in the file dialogs.
    std::string GetFilterString() const override { return {}; }
    void AppendFileTypeFilter(std::vector<std::string>&) const override {}
    // A first line beginning "# ORXStart", whatever the case.
    bool Test(CArchive& ar) override;
    bool Import(CArchive& ar, Object* parent) override;

    // The program's way to connect; without one every connection fails.
    // Returns the one it replaces.
    static Opener SetOpener(Opener opener);
};
