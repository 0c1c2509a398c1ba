#pragma once
// Molecules on the clipboard as MDL molfile text in the line-packed form of
// the "MDLCT" clipboard format: each line is one length byte followed by the
// line's characters, with no line ends and no terminator. The molfile itself
// is read and written by an ImportMOL; this class only packs and unpacks the
// lines, as bytes (the application moves them to and from the clipboard).
// Never registered: no file type, no content test.

#include "import/formats/Importer.h"

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class ClipboardMOL : public Importer {
public:
    Importer* Copy() const override { return new ClipboardMOL(*this); }
    bool IsFileType(const std::string&) const override { return false; }
    std::string GetFileType() const override { return ""; }
    std::string GetFilterString() const override { return ""; }
    void AppendFileTypeFilter(std::vector<std::string>&) const override {}
    bool Test(CArchive&) override { return false; }
    bool IsBinary() const override { return true; }

    // The molfile text of the molecules below root, each line in records of
    // 127 characters: a full record is continued by the next, so a line of
    // any length is carried whole. False, with nothing written and the
    // molfile writer's message, when the writer fails.
    bool Export(CArchive& ar, Object* root) override;
    // The records of the archive as lines of molfile text (a record of 127
    // characters joined with the next), read below parent by the molfile
    // reader, whose answer and message this gives. The data end where a
    // length byte is missing; a record shorter than its length byte says is
    // dropped.
    bool Import(CArchive& ar, Object* parent) override;

    // The text of packed records: each record's characters and a line end,
    // but none after a record of 127 characters, which the next continues.
    // The text ends before a record shorter than its length byte says.
    static std::string Unpack(const std::string& packed);
};

} // namespace Orlun_MolecularDataModel
