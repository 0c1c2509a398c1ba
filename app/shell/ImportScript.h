#pragma once
// Script files (.ozc, .log, .txt): opening one plays its lines into a
// document. A first line "# ORXUpdate <title>" plays into the open document
// of that title (or the one active before), and the script's own document is
// then closed; otherwise the script plays into the document it is read for.
// Relative paths in the script resolve against the script's folder. A script
// read from the network plays only when the user agrees.

#include "import/formats/Importer.h"

#include <string>
#include <vector>

class CViewerDoc;

namespace Orlun_MolecularDataModel {
class CTextArchiveParser;
}

class ImportScript : public Orlun_MolecularDataModel::Importer {
public:
    using CTextArchiveParser = Orlun_MolecularDataModel::CTextArchiveParser;
    using Object = Orlun_MolecularDataModel::Object;

    Importer* Copy() const override { return new ImportScript(*this); }
    bool IsFileType(const std::string& type) const override;
    std::string GetFileType() const override { return "ozc"; }
    std::string GetFilterString() const override { return "Viewer Script Files (*.ozc,*.log) |*.ozc;*.log|"; }
    void AppendFileTypeFilter(std::vector<std::string>& types) const override;
    // A first line beginning "# ORX Script" or "# ORXUpdat", whatever the case.
    bool Test(CArchive& ar) override;
    // Plays the script; parent (the reader's scratch tree) gets nothing.
    bool Import(CArchive& ar, Object* parent) override;
    // The replays that ended because their document closed (a CScriptError).
    // The file readers take any error as a failed read, so File > Open
    // compares this count around each file to end its loop.
    static long GetEndedReplayCount();

protected:
    // Into doc, else the document being imported, else the active one.
    bool PlayInto(CViewerDoc* doc, CTextArchiveParser& lines, int linesRead);
    // Into the document the update header names, else the one active before
    // the script's own document was made, else the script's own.
    bool PlayIntoTarget(const std::string& firstLine, CTextArchiveParser& lines, int linesRead);
};
