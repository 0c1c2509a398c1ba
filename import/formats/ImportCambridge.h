#pragma once
// Cambridge crystallographic files: fixed-column text entries one after the
// other, each a molecule in its own crystal cell. An entry is a header line
// (name, line count L, atom counts, connectivity count), a cell line with
// scaled integers, text lines, the atoms three to a line with fractional
// coordinates scaled by 100000, and connectivity lines that are skipped:
// bonds are made by distance. Entries of fewer than ioCellAutobondLimit atoms
// are built into their cell. No content test: chosen by extension only.

#include "import/formats/Importer.h"

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class CTextArchiveParser;

class ImportCambridge : public Importer {
public:
    Importer* Copy() const override { return new ImportCambridge(*this); }
    bool IsFileType(const std::string& type) const override;
    std::string GetFileType() const override { return "csd"; }
    std::string GetFilterString() const override
    {
        return "Cambridge Crystallographic (*.csd,*.fdat,*.dat) |*.csd;*.fdat;*.dat|";
    }
    // "csd", "fdat" and "dat".
    void AppendFileTypeFilter(std::vector<std::string>& types) const override;
    bool Test(CArchive&) override { return false; }

    // Reads every entry below parent, up to the end of the data or an empty
    // line. An entry that cannot be read (cut short, an unreadable number or
    // atom, a cell the geometry refuses) is left out whole, named in the
    // message, and reading goes on after its L lines. Fails, leaving parent
    // as it was, when no entry was read. A space group the table does not
    // know gives a P1 cell and a note in the message.
    bool Import(CArchive& ar, Object* parent) override;

protected:
    // Reads one entry below parent. False at the end of the data, with the
    // message empty, or when the entry was left out, with the message saying
    // why; what the entry built is then gone. A note on an entry read is left
    // in the message too.
    virtual bool ImportMol(CTextArchiveParser& parser, Object* parent);

private:
    // The lines read so far in this import, for the messages.
    int m_lineNumber = 0;
};

} // namespace Orlun_MolecularDataModel
