/*
 * Reads a Brisel binary molecule file into the object tree. ReadArrays walks the fixed records of
 * segment, residue and atom arrays into an Arrays value. BuildMolecule turns them into one
 * molecule with chains, residues, atoms and named groups, all under a scratch root.
 * ReadKeywordRecords then reads the keyword records: bond orders, a CELL line, and records it
 * skips. Only a successful read moves the scratch tree's children under the caller's parent.
 * m_version98, set from the signature, fixes the integer width that every later record read
 * depends on.
 */
#include "import/formats/ImportBrisel.h"

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/ProteinSequence.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/molecule/ResiduePool.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/NumberText.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

const char* const corruptMessage = "Corrupt or illegitimate Brisel file!";
const char* const unrecognizableCell = "Unrecognizable CELL record.";

// Counts, signature and the 200 bytes after them.
constexpr size_t firstRecordLength = 12 + 10 + 200;
// Record 2 is skipped whole; none of its 80 bytes are used.
constexpr size_t secondRecordLength = 80;
// Keyword, 4 bytes, count, 100 bytes.
constexpr size_t headerLength = 10 + 4 + 4 + 100;
constexpr size_t textLineLength = 80;
// The framing between two records: one record's trailing length and the
// next one's leading length.
constexpr uint64_t framingLength = 8;

// Bytes 00 00 01 02 give 258. Each byte is widened before shifting, so a high first byte does not
// shift into a sign bit.
uint32_t BigEndian32(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
}

// Reads count bytes, or nothing when fewer are left.
bool ReadBytes(CArchive& ar, void* buffer, uint64_t count)
{
    // The bytes left are checked before ReadExact, so a short file is never asked for more than it
    // holds and the read position stays where it was.
    if (count > ar.GetBytesLeft())
        return false;
    ar.ReadExact(buffer, static_cast<size_t>(count));
    return true;
}

// Skips count bytes without holding them, or nothing when fewer are left.
bool SkipBytes(CArchive& ar, uint64_t count)
{
    if (count > ar.GetBytesLeft())
        return false;
    // Data are dropped chunk by chunk from the archive's read-ahead, so no buffer the size of
    // count is needed.
    while (count > 0) {
        const std::span<const unsigned char> ahead = ar.GetReadAhead();
        if (ahead.empty())
            return false;
        const size_t taken = static_cast<size_t>(std::min<uint64_t>(count, ahead.size()));
        ar.Consume(taken);
        count -= taken;
    }
    return true;
}

// The atomic number of an atom type code, 0 for none.
int ElementOfTypeCode(int code)
{
    struct Range {
        int first;
        int last;
        int element;
    };
    static constexpr Range ranges[] = {
        {1, 4, 1},      {5, 5, 0},      {6, 6, 4},      {7, 7, 5},      {8, 9, 1},      {10, 29, 6},
        {30, 39, 7},    {40, 43, 8},    {44, 44, 0},    {45, 53, 8},    {54, 54, 0},    {55, 57, 8},
        {58, 59, 0},    {60, 64, 15},   {65, 69, 0},    {70, 79, 16},   {168, 168, 2},  {169, 169, 10},
        {170, 170, 18}, {171, 171, 36}, {172, 172, 54}, {173, 173, 86}, {174, 175, 0},  {176, 176, 75},
        {177, 177, 14}, {178, 179, 0},  {180, 186, 7},  {187, 188, 0},  {189, 204, 6},  {205, 210, 7},
        {211, 213, 8},  {214, 219, 0},  {220, 222, 7},  {223, 229, 0},  {230, 232, 6},  {233, 233, 15},
        {234, 236, 7},  {237, 240, 6},  {241, 241, 7},  {242, 242, 16}, {243, 244, 6},  {245, 245, 7},
        {246, 246, 6},  {247, 247, 8},  {248, 252, 6},  {253, 253, 16},
    };
    // Codes 80 to 167, one element each.
    static constexpr int listed[] = {
        3,  11, 12, 19, 20, 25, 26, 30, 37, 55, 14, 13, 9,  17, 35, 53, 29, 23,  24,  27,  28, 33,
        34, 38, 39, 40, 41, 42, 44, 45, 46, 47, 48, 50, 51, 56, 74, 76, 78, 79,  80,  82,  83, 57,
        58, 59, 89, 90, 92, 52, 84, 85, 43, 21, 22, 31, 32, 49, 72, 73, 77, 81,  87,  88,  60, 61,
        62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 91, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103,
    };
    static_assert(std::size(listed) == 167 - 80 + 1);
    // Codes 80 to 167 index listed directly: code 85 reads listed[5]. Other codes are matched
    // against ranges in table order, and the first match wins.
    if (code >= 80 && code <= 167)
        return listed[code - 80];
    for (const Range& range : ranges)
        if (code >= range.first && code <= range.last)
            return range.element;
    return 0;
}

Bond::BondType BondTypeOfCode(int code)
{
    // Only codes 2, 3, 7 and 12 map to other types; every other code, including 0 and negative
    // codes, gives a single bond.
    switch (code) {
    case 2:
        return Bond::Double;
    case 3:
        return Bond::Triple;
    case 7:
        return Bond::Aromatic;
    case 12:
        return Bond::PartialDouble;
    default:
        return Bond::Single;
    }
}

std::string_view Trim(std::string_view text)
{
    // Only blanks are removed; tabs and other characters stay.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// A residue name field: one letter when the second character is a blank,
// else the first three.
std::string ResidueName(std::string_view field)
{
    // The field must hold at least two characters. "A   " gives "A", and "ALA " gives "ALA".
    return std::string(Trim(field.substr(0, field[1] == ' ' ? 1 : 3)));
}

// The number at the front of a residue number word, as atoi reads it ("12A"
// gives 12, a word without digits 0).
int LeadingInteger(std::string_view word)
{
    int value = 0;
    // from_chars skips no leading blanks and takes no '+'. It also leaves value at 0 when the
    // number overflows int, so "99999999999" gives 0.
    std::from_chars(word.data(), word.data() + word.size(), value);
    return value;
}

void AddNote(std::string& notes, const std::string& note)
{
    // Notes are joined by newlines, with no newline before the first.
    notes += (notes.empty() ? "" : "\n") + note;
}

template <typename T>
std::vector<T*> ChildrenOf(const Object* parent)
{
    // The children are copied into a vector first, so a caller may reparent or delete them while
    // walking the result.
    std::vector<T*> found;
    for (int i = 0; i < parent->GetNumChildren(); ++i) {
        auto* child = static_cast<Object*>(parent->GetChild(i));
        if (child->IsA(T::classType))
            found.push_back(static_cast<T*>(child));
    }
    return found;
}

} // namespace

Importer* ImportBrisel::Copy() const
{
    return new ImportBrisel(*this);
}

bool ImportBrisel::IsFileType(const std::string& type) const
{
    return type == "qrf";
}

std::string ImportBrisel::GetFileType() const
{
    return "qrf";
}

std::string ImportBrisel::GetFilterString() const
{
    return "Brisel Files (*.qrf) |*.qrf|";
}

bool ImportBrisel::Test(CArchive& ar)
{
    // The 16 bytes are the first record's 4-byte leading length plus its 12 bytes of counts, so
    // the signature is read at the same place where ReadArrays finds it.
    char counts[16];
    char signature[10];
    if (ar.Read(counts, sizeof counts) != sizeof counts || ar.Read(signature, sizeof signature) != sizeof signature)
        return false;
    return std::memcmp(signature, "BRISELR3.3", 10) == 0 || std::memcmp(signature, "BRISELR98", 9) == 0;
}

bool ImportBrisel::Import(CArchive& ar, Object* parent)
{
    // Set before anything is read, so any early false return carries this message unless a more
    // specific one replaces it.
    SetErrorMessage(corruptMessage);
    // Everything is built under this local root. On failure it is dropped with the root, and the
    // caller's parent is never touched.
    TreeRoot scratch;
    bool read = false;
    try {
        Arrays arrays;
        if (!ReadArrays(ar, arrays))
            return false;
        OrdCollection atoms;
        BuildMolecule(arrays, &scratch, MolNameFromArchive(ar), atoms);
        std::string notes;
        // Once the arrays are read, this call returns false only for a keyword header cut short.
        read = ReadKeywordRecords(ar, &scratch, parent, atoms, notes);
        if (read) {
            // The notes replace the message, so a clean read leaves the message empty.
            SetErrorMessage(notes);
            PostProcess(&scratch);
            Cleanup(&scratch);
        }
    } catch (const CException& e) {
        SetErrorMessage(e.GetMessage());
        read = false;
    } catch (const std::exception& e) {
        SetErrorMessage(e.what());
        read = false;
    }
    if (!read)
        return false;
    scratch.MoveChildren(parent);
    return true;
}

bool ImportBrisel::ReadArrays(CArchive& ar, Arrays& arrays)
{
    unsigned char first[firstRecordLength];
    // The walk is: record 1's leading length (4 bytes), its 222 data bytes, the framing between
    // records 1 and 2, then record 2's data.
    if (!SkipBytes(ar, 4) || !ReadBytes(ar, first, sizeof first) || !SkipBytes(ar, framingLength) ||
        !SkipBytes(ar, secondRecordLength))
        return false;
    // The signature follows the three 4-byte counts. Version 98's signature ends in a blank to
    // fill its 10 bytes.
    const std::string_view signature(reinterpret_cast<const char*>(first) + 12, 10);
    if (signature == "BRISELR3.3") {
        m_version98 = false;
    } else if (signature == "BRISELR98 ") {
        m_version98 = true;
    } else {
        SetErrorMessage("Viewer is only able to read Brisel3.3 and Brisel98 files!");
        return false;
    }
    arrays.segmentCount = static_cast<int32_t>(BigEndian32(first));
    arrays.residueCount = static_cast<int32_t>(BigEndian32(first + 4));
    arrays.atomCount = static_cast<int32_t>(BigEndian32(first + 8));
    // The counts are read as signed values, so a high bit set makes them negative, and such a file
    // is refused.
    if (arrays.segmentCount < 0 || arrays.residueCount < 0 || arrays.atomCount < 0)
        return false;

    // Counts the rest of the file cannot hold are refused before anything is
    // allocated: records 3 to 21, each after its framing.
    const uint64_t width = m_version98 ? 4 : 2;
    const uint64_t na = static_cast<uint64_t>(arrays.segmentCount);
    const uint64_t nb = static_cast<uint64_t>(arrays.residueCount);
    const uint64_t nc = static_cast<uint64_t>(arrays.atomCount);
    // This is the sum of all 19 records. In version 3.3, one segment, 10 residues and 100 atoms
    // need 152 + 8 + 320 + 2600 = 3080 bytes.
    const uint64_t needed = 19 * framingLength + na * (4 + 2 * width) + nb * (6 + 4 + 3 * width + 3 * 4 + 4) +
                            nc * (3 * 4 + 6 + 2 * width + 4);
    if (needed > ar.GetBytesLeft())
        return false;

    std::vector<unsigned char> bytes;
    // Each record skips the framing before its data, so consecutive calls stay aligned on record
    // boundaries; bytes is reused between records.
    const auto record = [&](uint64_t count, uint64_t size) {
        bytes.resize(static_cast<size_t>(count * size));
        return SkipBytes(ar, framingLength) && ReadBytes(ar, bytes.data(), bytes.size());
    };
    const auto skipRecord = [&](uint64_t count, uint64_t size) {
        return SkipBytes(ar, framingLength) && SkipBytes(ar, count * size);
    };
    const auto text = [&](uint64_t count, uint64_t size, std::string& to) {
        if (!record(count, size))
            return false;
        to.assign(bytes.begin(), bytes.end());
        return true;
    };
    const auto integers = [&](uint64_t count, std::vector<int32_t>& to) {
        if (!record(count, width))
            return false;
        to.resize(static_cast<size_t>(count));
        for (size_t i = 0; i < to.size(); ++i) {
            const unsigned char* at = bytes.data() + i * width;
            // 16-bit values are sign-extended through int16_t: bytes FF FE give -2.
            to[i] = width == 4 ? static_cast<int32_t>(BigEndian32(at))
                               : static_cast<int16_t>(static_cast<uint16_t>(at[0] << 8 | at[1]));
        }
        return true;
    };
    const auto reals = [&](uint64_t count, std::vector<float>& to) {
        if (!record(count, 4))
            return false;
        to.resize(static_cast<size_t>(count));
        for (size_t i = 0; i < to.size(); ++i)
            to[i] = std::bit_cast<float>(BigEndian32(bytes.data() + i * 4));
        return true;
    };

    // The reads short-circuit in file order, so the first record cut short stops the read and
    // leaves the later arrays empty.
    const bool read =
        text(na, 4, arrays.segmentNames) && skipRecord(na, width) && skipRecord(na, width) &&
           text(nb, 6, arrays.residueNumbers) && text(nb, 4, arrays.residueNames) && skipRecord(nb, width) &&
           skipRecord(nb, width) && integers(nb, arrays.residueSegments) && reals(nb, arrays.residuePositions[0]) &&
           reals(nb, arrays.residuePositions[1]) && reals(nb, arrays.residuePositions[2]) && skipRecord(nb, 4) &&
           reals(nc, arrays.atomPositions[0]) && reals(nc, arrays.atomPositions[1]) &&
           reals(nc, arrays.atomPositions[2]) && text(nc, 6, arrays.atomNames) &&
           integers(nc, arrays.atomResidues) && integers(nc, arrays.atomTypes) && reals(nc, arrays.charges);
    if (!read)
        return false;
    // Residue positions are checked before atom positions, so a file with bad values in both
    // reports a residue.
    return PositionsFinite(arrays.residuePositions, "Residue") && PositionsFinite(arrays.atomPositions, "Atom");
}

bool ImportBrisel::PositionsFinite(const std::array<std::vector<float>, 3>& positions, const char* what)
{
    for (size_t i = 0; i < positions[0].size(); ++i) {
        if (!std::isfinite(positions[0][i]) || !std::isfinite(positions[1][i]) || !std::isfinite(positions[2][i])) {
            // Numbering starts at 1: a NaN in the third atom gives "Atom 3 has a coordinate that
            // is not a finite number."
            SetErrorMessage(NumberText::Format("%s %zu has a coordinate that is not a finite number.", what,
                                               i + 1));
            return false;
        }
    }
    return true;
}

void ImportBrisel::BuildMolecule(const Arrays& arrays, Object* root, const std::string& name, OrdCollection& atoms)
{
    auto* molecule = new Molecule(root);
    new ProteinSequence(molecule);
    if (!name.empty())
        molecule->SetLabel(name);
    static const char* const groupNames[] = {"Backbone", "Sidechain", "Hydrophobic", "Hydrophilic", "Acidic", "Basic"};
    enum { backbone, sidechain, hydrophobic, hydrophilic, acidic, basic };
    // The groups start without a parent and are owned here, so an exception thrown before the end
    // frees them.
    std::array<std::unique_ptr<NamedCollection>, std::size(groupNames)> groups;
    for (size_t i = 0; i < groups.size(); ++i)
        groups[i] = std::make_unique<NamedCollection>(nullptr, groupNames[i]);

    const ResiduePool* pool = ResiduePool::GetResiduePool();
    // A file without segments still gives its residues a chain: one, unnamed.
    std::vector<Chain*> chains(static_cast<size_t>(std::max(arrays.segmentCount, 1)), nullptr);
    std::vector<Residue*> residues(static_cast<size_t>(arrays.residueCount));
    for (size_t k = 0; k < residues.size(); ++k) {
        const int32_t segmentNumber = arrays.residueSegments[k];
        // Segment numbers are 1-based. A segment number of 0, or one above segmentCount, falls
        // back to the first segment (index 0).
        const int32_t segment = segmentNumber >= 1 && segmentNumber <= arrays.segmentCount ? segmentNumber - 1 : 0;
        const std::string residueName = ResidueName(std::string_view(arrays.residueNames).substr(k * 4, 4));
        // Each residue's own field: a blank one gives no number, and shifts no other.
        std::string_view numberField = std::string_view(arrays.residueNumbers).substr(k * 6, 6);
        const std::string_view number = ScanWord(numberField, 6);
        // A chain is made when its segment's first residue is met, from that residue's name. Later
        // residues of the segment reuse it.
        Chain*& chain = chains[static_cast<size_t>(segment)];
        if (chain == nullptr) {
            chain = pool->CreateChain(molecule, residueName.c_str());
            if (arrays.segmentCount > 0)
                chain->SetLabel(std::string(Trim(std::string_view(arrays.segmentNames).substr(segment * 4, 4))));
            chain->SetID(segment + 1);
        }
        Residue* residue = pool->CreateResidue(chain, residueName.c_str());
        residue->SetXYZ(Point3d(arrays.residuePositions[0][k], arrays.residuePositions[1][k],
                                arrays.residuePositions[2][k]));
        residue->SetLabel(residueName + std::string(number));
        // A number field "12A" labels the residue "ALA12A" but gives it the ID 12.
        residue->SetID(LeadingInteger(number));
        AddToHydrophobicSet(residue, groups[hydrophobic].get());
        AddToHydrophilicSet(residue, groups[hydrophilic].get());
        AddToAcidicSet(residue, groups[acidic].get());
        AddToBasicSet(residue, groups[basic].get());
        residues[k] = residue;
    }

    // Each element looked up once: the table is searched in order.
    std::array<const Element*, LastBuiltInElement + 1> elements{};
    const ElementFactory* factory = ElementFactory::GetElementFactory();
    // Atoms are stored at their 0-based file index, so ProcessBondOrders can map an atom number n
    // to entry n - 1.
    atoms.SetSize(arrays.atomCount);
    for (size_t i = 0; i < static_cast<size_t>(arrays.atomCount); ++i) {
        // An atom whose residue number names none joins the first residue,
        // as residues do the first segment; without residues, the molecule.
        const int32_t residueNumber = arrays.atomResidues[i];
        Object* container = molecule;
        if (!residues.empty())
            container = residueNumber >= 1 && residueNumber <= arrays.residueCount
                            ? residues[static_cast<size_t>(residueNumber - 1)]
                            : residues.front();
        const int number = ElementOfTypeCode(arrays.atomTypes[i]);
        if (elements[number] == nullptr)
            elements[number] = factory->FindElementByType(ElementType(number));
        auto* atom = new Atom3d(container, elements[number]);
        atom->SetXYZ(Point3d(arrays.atomPositions[0][i], arrays.atomPositions[1][i], arrays.atomPositions[2][i]));
        atom->SetCharge(arrays.charges[i]);
        const std::string_view nameField = std::string_view(arrays.atomNames).substr(i * 6, 6);
        // The label is the name field up to its first blank, or all six characters when the field
        // has no blank.
        atom->SetLabel(std::string(nameField.substr(0, nameField.find(' '))));
        atom->SetID(static_cast<int32_t>(i + 1));
        // The backbone and side-chain groups' rule, with the residue's kind known.
        if (container->IsA(AminoAcid::classType))
            groups[IsBackboneLabel(atom->GetLabel()) ? backbone : sidechain]->Add(atom);
        atoms.SetAt(static_cast<int>(i), atom);
    }
    // Ownership passes to the molecule here. Empty groups are removed later, by Cleanup.
    for (std::unique_ptr<NamedCollection>& group : groups)
        group.release()->SetParent(molecule);
}

bool ImportBrisel::ReadKeywordRecords(CArchive& ar, Object* root, Object* parent, OrdCollection& atoms,
                                      std::string& notes)
{
    bool ordered = false;
    // Each pass skips the framing before the next header. Too few bytes left for it ends the
    // records normally.
    while (SkipBytes(ar, framingLength)) {
        unsigned char header[headerLength];
        if (!ReadBytes(ar, header, sizeof header)) {
            SetErrorMessage(corruptMessage);
            return false;
        }
        const std::string_view keyword(reinterpret_cast<const char*>(header), 10);
        // The count is the header's word at offset 14, after the 10-byte keyword and 4 further
        // bytes.
        const long count = static_cast<int32_t>(BigEndian32(header + 14));
        bool more = true;
        if (keyword.starts_with("CONNEC")) {
            more = ProcessBondConnections(ar, count);
        } else if (keyword.starts_with("ORDER")) {
            more = ProcessBondOrders(ar, atoms, count);
            // ordered stays true once any ORDER record has been read whole, even if a later one is
            // cut short.
            ordered = ordered || more;
        } else if (keyword.starts_with("BVALUE")) {
            more = ProcessBValues(ar, count);
        } else {
            // The text lines run to the end of the data.
            ProcessSymmetry(ar, count);
            ReadTextLines(ar, root, parent, notes);
            more = false;
        }
        if (!more)
            break;
    }
    // The residues' own bonding is used only when no ORDER record supplied bonds.
    if (!ordered)
        ResiduePool::GetResiduePool()->ConstructResidueBonds(root);
    return true;
}

void ImportBrisel::ReadTextLines(CArchive& ar, Object* root, Object* parent, std::string& notes)
{
    // The framing before the text lines is passed over first, including any blank-led extra pairs.
    if (!BurnExcessFileData(ar))
        return;
    char line[textLineLength];
    while (ReadBytes(ar, line, sizeof line)) {
        const std::string_view text(line, sizeof line);
        if (text.starts_with("CELL"))
            ReadCellLine(text, root, parent, notes);
        // Each 80-byte line is followed by framing; a file ending after a line ends the loop.
        if (!SkipBytes(ar, framingLength))
            break;
    }
}

void ImportBrisel::ReadCellLine(std::string_view line, Object* root, Object* parent, std::string& notes)
{
    // Only the first cell is made: a cell already present under either tree makes later CELL lines
    // do nothing.
    if (parent->HasDescendent(Cell3d::classType) || root->HasDescendent(Cell3d::classType))
        return;
    std::string_view rest = line.substr(4);
    double lengths[3];
    double angles[3];
    // The three lengths and three angles must all scan; any failure adds one note and makes no
    // cell.
    for (double* value : {&lengths[0], &lengths[1], &lengths[2], &angles[0], &angles[1], &angles[2]}) {
        if (!ScanReal(rest, *value)) {
            AddNote(notes, unrecognizableCell);
            return;
        }
    }
    // Two numbers the cell does not use, then the space group.
    int unused = 0;
    std::string symbol;
    // The symbol is read only when both integers scan, otherwise it stays empty.
    if (ScanInteger(rest, unused) && ScanInteger(rest, unused))
        symbol = ScanWord(rest, textLineLength);
    Cell3d* cell = MakeCell(root, angles, lengths, symbol.c_str());
    if (cell == nullptr) {
        AddNote(notes, unrecognizableCell);
        return;
    }
    // The cell takes P1 for a group the table does not know.
    Symmetry known;
    if (!symbol.empty() && !known.LoadSpaceGroup(symbol, std::string()))
        AddNote(notes, "The CELL record's space group \"" + symbol + "\" is unknown: the cell is P1.");
    // Every molecule directly under root moves into the new cell.
    for (Molecule* molecule : ChildrenOf<Molecule>(root))
        molecule->SetParent(cell);
}

bool ImportBrisel::ProcessBondConnections(CArchive& ar, long /*count*/)
{
    unsigned char framing[framingLength];
    // The skipped length is the framing's second big-endian word, which is the next record's
    // leading length.
    return ReadBytes(ar, framing, sizeof framing) && SkipBytes(ar, BigEndian32(framing + 4));
}

bool ImportBrisel::ProcessBondOrders(CArchive& ar, OrdCollection& atoms, long count)
{
    if (!BurnExcessFileData(ar))
        return false;
    const uint64_t width = m_version98 ? 4 : 2;
    // A count of 0 or below reads no entries, yet still counts as an ORDER record read whole.
    const uint64_t entries = count > 0 ? static_cast<uint64_t>(count) : 0;
    // The whole record or no bond: its length is bounded by the bytes left.
    if (entries * 3 * width > ar.GetBytesLeft())
        return false;
    // In version 3.3, 5 entries take 5 × 3 × 2 = 30 bytes.
    std::vector<unsigned char> bytes(static_cast<size_t>(entries * 3 * width));
    ar.ReadExact(bytes.data(), bytes.size());
    const auto integer = [&](size_t index) -> int32_t {
        const unsigned char* at = bytes.data() + index * width;
        return width == 4 ? static_cast<int32_t>(BigEndian32(at))
                          : static_cast<int16_t>(static_cast<uint16_t>(at[0] << 8 | at[1]));
    };
    const int atomCount = atoms.GetSize();
    for (size_t entry = 0; entry < entries; ++entry) {
        // Each entry is a triple of integers: bond code, first atom number, second atom number;
        // atom numbers are 1-based.
        const int32_t first = integer(entry * 3 + 1);
        const int32_t second = integer(entry * 3 + 2);
        // An entry naming an atom outside 1 to the atom count is skipped, and the rest still bond.
        if (first < 1 || first > atomCount || second < 1 || second > atomCount)
            continue;
        auto* atom = static_cast<Atom3d*>(atoms.GetAt(first - 1));
        atom->MakeBond(static_cast<Atom3d*>(atoms.GetAt(second - 1)), BondTypeOfCode(integer(entry * 3)));
    }
    return true;
}

bool ImportBrisel::ProcessBValues(CArchive& ar, long /*count*/)
{
    unsigned char framing[framingLength];
    if (!ReadBytes(ar, framing, sizeof framing))
        return false;
    uint64_t length = BigEndian32(framing + 4);
    // A length word of four blanks means the real length follows the next framing, in the byte
    // order below. Bytes 01 02 00 00 give 256 + 2 = 258.
    if (std::memcmp(framing + 4, "    ", 4) == 0) {
        unsigned char bytes[4];
        if (!BurnExcessFileData(ar) || !ReadBytes(ar, bytes, sizeof bytes))
            return false;
        // The order these files give this length in.
        length = static_cast<uint64_t>(bytes[0]) * 256 + bytes[1] + static_cast<uint64_t>(bytes[2]) * 65536 +
                 static_cast<uint64_t>(bytes[3]) * 16777216;
    }
    return SkipBytes(ar, length);
}

bool ImportBrisel::ProcessSymmetry(CArchive& /*ar*/, long /*count*/)
{
    // Nothing is consumed here, so ReadTextLines starts at the framing of the record's data.
    return true;
}

bool ImportBrisel::BurnExcessFileData(CArchive& ar)
{
    unsigned char buffer[framingLength];
    // Each extra pair is read over the front of buffer, so buffer[0] is always the first byte of
    // the last read. The skip continues while that byte is a blank.
    if (!ReadBytes(ar, buffer, sizeof buffer))
        return false;
    // A file that ends in blanks ends the skip.
    while (buffer[0] == ' ')
        if (!ReadBytes(ar, buffer, 2))
            return false;
    return true;
}

void ImportBrisel::Cleanup(Object* parent)
{
    // Doomed objects are gathered during both walks and deleted only after them, so no walk meets
    // an object already deleted.
    std::vector<Object*> doomed;
    DescendentIterator molecules(parent, Molecule::classType, false);
    while (Object* molecule = molecules.GetNext()) {
        const std::vector<ProteinSequence*> sequences = ChildrenOf<ProteinSequence>(molecule);
        if (molecule->GetNumChildren(AminoAcidChain::classType) == 0 && !sequences.empty())
            doomed.push_back(sequences.front());
    }
    DescendentIterator groups(parent, NamedCollection::classType, false);
    while (Object* group = groups.GetNext())
        if (static_cast<NamedCollection*>(group)->GetSize() == 0)
            doomed.push_back(group);
    for (Object* object : doomed)
        delete object;
}

} // namespace Orlun_MolecularDataModel
