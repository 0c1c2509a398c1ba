#pragma once
// Binary molecule files of the Brisel modelling program (extension qrf), in
// its versions 3.3 (16-bit integers) and 98 (32-bit integers): sequential
// unformatted records, big-endian, holding the segments, residues and atoms as
// arrays, followed by keyword records (bond orders, a crystal cell, and
// records that are skipped).
//
// One molecule is built with a chain per segment, a residue per residue entry
// and the atoms with element, partial charge and position, then the bonds of
// the ORDER records (or, without them, the residues' own bonding) and the
// cell of a CELL line. The file is read into a scratch tree and moved under
// the parent only when its arrays were read, so a failure leaves the parent
// as it was. After a read the message holds the notes of what was left out
// (a CELL line that makes no cell), empty when there are none.

#include "import/formats/Importer.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CArchive;

namespace Orlun_MolecularDataModel {

class Object;
class OrdCollection;

class ImportBrisel : public Importer {
public:
    ImportBrisel() = default;
    // The message and the version flag.
    ImportBrisel(const ImportBrisel& other) = default;
    ImportBrisel& operator=(const ImportBrisel& other) = default;

    Importer* Copy() const override;
    // "qrf".
    bool IsFileType(const std::string& type) const override;
    std::string GetFileType() const override;
    std::string GetFilterString() const override;
    // Whether the signature after the counts of the first record is that of
    // version 3.3 or 98.
    bool Test(CArchive& ar) override;
    // Fails, parent untouched, on another signature, counts that the bytes
    // left cannot hold, arrays or a keyword header cut short. Data of a
    // keyword record cut short end the keyword records; the read succeeds.
    bool Import(CArchive& ar, Object* parent) override;
    bool IsBinary() const override { return true; }

protected:
    // The arrays of records 3 to 21 that the reader uses.
    struct Arrays {
        int32_t segmentCount = 0;
        int32_t residueCount = 0;
        int32_t atomCount = 0;
        std::string segmentNames;
        std::string residueNumbers;
        std::string residueNames;
        std::vector<int32_t> residueSegments;
        std::array<std::vector<float>, 3> residuePositions;
        std::array<std::vector<float>, 3> atomPositions;
        std::string atomNames;
        std::vector<int32_t> atomResidues;
        std::vector<int32_t> atomTypes;
        std::vector<float> charges;
    };

    // For every molecule below parent without a protein chain its first
    // protein sequence goes, and every empty group below parent.
    virtual void Cleanup(Object* parent);
    // Records 1 to 21, the version flag set from the signature. False on
    // another signature (whose message it sets), on counts the bytes left
    // cannot hold, or on a record cut short.
    bool ReadArrays(CArchive& ar, Arrays& arrays);
    // Refuses, with a message naming it, the first position that is not finite.
    bool PositionsFinite(const std::array<std::vector<float>, 3>& positions, const char* what);

private:
    // The molecule of the arrays under root; the atoms in file order.
    void BuildMolecule(const Arrays& arrays, Object* root, const std::string& name, OrdCollection& atoms);
    // The keyword records after the arrays, then the residues' own bonding
    // unless an ORDER record was read whole. False, with the message set, when
    // a header is cut short; notes gathers what a CELL line left out.
    bool ReadKeywordRecords(CArchive& ar, Object* root, Object* parent, OrdCollection& atoms, std::string& notes);
    // The 80-character lines of a record that is not one of the keywords.
    void ReadTextLines(CArchive& ar, Object* root, Object* parent, std::string& notes);
    void ReadCellLine(std::string_view line, Object* root, Object* parent, std::string& notes);

    // Skips a CONNECT record's data, whose length the second word of the
    // framing before it gives; false when the bytes are not there.
    bool ProcessBondConnections(CArchive& ar, long count);
    // The bonds of an ORDER record; false, making none, when its data are cut.
    bool ProcessBondOrders(CArchive& ar, OrdCollection& atoms, long count);
    // Skips a BVALUE record's data; false when cut.
    bool ProcessBValues(CArchive& ar, long count);
    // The cell comes from a CELL line: nothing else of the record is read.
    bool ProcessSymmetry(CArchive& ar, long count);
    // The framing before a record's data: 8 bytes, then 2 more for each blank
    // at the front. False when the first 8 are not there.
    bool BurnExcessFileData(CArchive& ar);

    // The width of the file's integers: 32 bits in version 98, else 16.
    bool m_version98 = false;
};

} // namespace Orlun_MolecularDataModel
