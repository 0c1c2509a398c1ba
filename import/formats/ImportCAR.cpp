/*
 * Reads a coordinate archive and its connectivity file into a scratch tree, then moves the result
 * under the caller's parent. Import drives the whole path. ReadArchive reads the header, the
 * optional PBC record (ReadCell) and the atom lines (ReadAtomLine, StartResidue) into a shared
 * ReadState. ReadConnectivity and ReadConnectionLine then look atoms up by residue label and atom
 * name, make ordinary bonds at once and queue bonds across cell faces. After the cell is built,
 * BondAcrossFaces and MakePeriodicImage bond those queued bonds. Each residue's atoms must be
 * sorted by name key before any connectivity lookup, because FindAtom searches them with
 * lower_bound.
 */
#include "import/formats/ImportCAR.h"

#include "core/Matrix3x3.h"
#include "core/Point3d.h"
#include "datamodel/crystal/Cell3d.h"
#include "datamodel/crystal/ReplicateAtom.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/crystal/SymmetryOp.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/LatticeOffset.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/molecule/ResiduePool.h"
#include "datamodel/molecule/SubUnit.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/CStrException.h"
#include "import/formats/CTextArchiveParser.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// The length limit handed to each ReadString of the archive and of the connectivity file's header
// line; the later connectivity lines are read without one.
constexpr int lineLimit = 255;
constexpr size_t groupCount = 6;
// Listed in the order of Group, because NewMolecule builds groups[i] from groupNames[i], so a
// Group value indexes a molecule's groups.
const char* const groupNames[groupCount] = {"Backbone", "Sidechain", "Hydrophobic", "Hydrophilic", "Acidic", "Basic"};
enum Group { backbone, sidechain, hydrophobic, hydrophilic, acidic, basic };
// Longer words of a connectivity line name nothing of the archive anyway.
constexpr size_t wordLength = 127;
// Thrown when a connectivity line names a residue label or atom that the archive did not give;
// Import keeps it as a note.
const char* const inconsistent = "MDF file is not consistent with CAR file.";

// Where the fields of an atom line start: name at 0, x, y, z at 5, 20, 35,
// residue name at 51; the element and charge only on lines longer than
// optionalAfter.
struct Columns {
    // Start of the residue number, which is also where the residue name's field ends: its width is
    // residueNumber minus residueNameColumn (4 for version 2, 5 for version 3).
    size_t residueNumber;
    // Start of the element field, which runs up to charge: 64 to 65 in version 2, 71 to 73 in
    // version 3.
    size_t element;
    // Start of the charge field, which runs to the end of the line.
    size_t charge;
    // Element and charge are read only when the line is longer than this; a shorter line leaves
    // the element unknown and the charge 0.
    size_t optionalAfter;
};
constexpr Columns version2Columns{55, 64, 66, 61};
constexpr Columns version3Columns{56, 71, 74, 63};
constexpr size_t coordinateColumns[3] = {5, 20, 35};
constexpr size_t coordinateWidth = 15;
constexpr size_t residueNameColumn = 51;
constexpr double maxCellsAway = 1e6;

// An atom name of up to eight bytes as a number, for the residues' lookups;
// none for a longer name, which no atom of the archive has (its names are
// cut to five).
std::optional<uint64_t> NameKey(std::string_view name)
{
    // Longer than the eight bytes a key can hold: no key, so FindAtom reports no atom.
    if (name.size() > sizeof(uint64_t))
        return std::nullopt;
    // Zeroed first, so a short name fills only its first bytes and "C" and "CA" give different
    // keys. The numeric order of keys is not alphabetical; the sort and the search only need it to
    // be consistent.
    uint64_t key = 0;
    std::memcpy(&key, name.data(), name.size());
    return key;
}

// The atom of that identifier while it lives.
Atom3d* LiveAtom(uint32_t oid)
{
    // Null when the identifier no longer names an object, or names one that is not an Atom3d.
    Base* object = Base::GetObject(oid);
    return object != nullptr && object->IsA(Atom3d::classType) ? static_cast<Atom3d*>(object) : nullptr;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr clamps to the text, so a text shorter than the prefix compares unequal instead of
    // throwing.
    return text.substr(0, prefix.size()) == prefix;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // Compared byte by byte with toupper; the cast to unsigned char keeps bytes above 127 valid
    // for toupper.
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool IsBlank(std::string_view line)
{
    // An empty line is blank too, since nothing in it is other than whitespace.
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool IsArchiveHeader(std::string_view line)
{
    // The version digit sits at index 16 of either prefix; ReadArchive reads it there.
    return StartsWith(line, "!KORVAT archive 2") || StartsWith(line, "!KORVAT archive 3");
}

// The next line that is neither blank nor a "!" comment; false at the end.
bool ReadContentLine(CTextArchiveParser& parser, std::string& line, int& lineNumber)
{
    while (parser.ReadString(line, lineLimit)) {
        // Every line read is counted, skipped ones included, so the number in an error message is
        // the line's place in the file.
        ++lineNumber;
        if (!IsBlank(line) && line[0] != '!')
            return true;
    }
    return false;
}

// A lattice offset: up to three components, each a digit with an optional
// sign before it ("-10" is (-1, 0, 0), "0-1+1" is (0, -1, 1)).
LatticeOffset ParseOffset(std::string_view text)
{
    // Components that are not given stay 0. For "-10": the first component reads '-' then '1' and
    // becomes -1, the second reads '0', and the text ends before the third, which stays 0.
    LatticeOffset offset(0, 0, 0);
    size_t at = 0;
    for (int component = 0; component < 3 && at < text.size(); ++component) {
        int sign = 1;
        if (text[at] == '+' || text[at] == '-') {
            sign = text[at] == '-' ? -1 : 1;
            ++at;
        }
        // A sign with no digit after it, or any other character, ends the parse and keeps what has
        // been read so far. Each component is one digit, so only offsets of -9 to 9 can be
        // written.
        if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
            break;
        offset.SetAt(component, sign * (text[at] - '0'));
        ++at;
    }
    return offset;
}

Bond::BondType BondOrder(std::string_view text)
{
    // Matched on the prefix. Any other text, including an empty one, gives a single bond.
    if (StartsWith(text, "2.0"))
        return Bond::Double;
    if (StartsWith(text, "1.5"))
        return Bond::PartialDouble;
    if (StartsWith(text, "3.0"))
        return Bond::Triple;
    return Bond::Single;
}

} // namespace

// Kept in a std::deque, whose emplace_back leaves references to existing elements valid, so the
// pointers in ResiduePool lookups, MoleculeRecord::residues and ReadState::residue stay good as
// residues are added.
struct ImportCAR::ResidueRecord {
    SubUnit* residue = nullptr;
    // The residue's atoms by their names packed into a number (NameKey),
    // sorted by name once the archive is read, the file's order kept among
    // equal names: the first of a name wins. A fraction of a hash map's room.
    std::vector<std::pair<uint64_t, Atom3d*>> atoms;
};

struct ImportCAR::MoleculeRecord {
    Molecule* molecule = nullptr;
    // Indexed by Group. Each molecule gets all six groups; Cleanup deletes the ones that are left
    // empty.
    std::array<NamedCollection*, groupCount> groups{};
    // The residues by label ("ALA_12"); the first of a label wins.
    ResidueIndex residues;
};

struct ImportCAR::PeriodicBond {
    // By object identifier: the cell's build, which runs before these bonds
    // are made, deletes an atom that sits on another.
    uint32_t atom = 0;
    uint32_t partner = 0;
    Bond::BondType type = Bond::Single;
    // The file's operator number minus 1.
    int symmetryOperator = 0;
    LatticeOffset offset;
};

struct ImportCAR::ReadState {
    // The scratch TreeRoot of Import. Without a cell, molecules hang directly below it.
    Object* root = nullptr;
    Cell3d* cell = nullptr;
    Columns columns = version3Columns;
    int lineNumber = 0;
    std::deque<MoleculeRecord> molecules;
    std::deque<ResidueRecord> residues;
    ResidueRecord* residue = nullptr;
    // A value no residue number can take from ScanWord, so the first atom of a molecule always
    // starts a residue.
    std::string previousResidueNumber = "__";
    Chain* chain = nullptr;
    Molecule* chainMolecule = nullptr;
    // The first letter of the residue number that started the current chain; StartResidue compares
    // it to decide when a new chain begins.
    char chainLetter = 'z';
    // Atom IDs run on across molecules, starting at 1 and following the file's order.
    int32_t atomId = 1;
    std::vector<PeriodicBond> periodicBonds;
    // Joined with line breaks into the importer's message at the end of Import.
    std::vector<std::string> notes;

    void NewMolecule()
    {
        MoleculeRecord& record = molecules.emplace_back();
        // Placed below the cell when the archive has one, so that the cell's build sees the
        // molecule; otherwise placed below the root.
        record.molecule = new Molecule(cell != nullptr ? static_cast<Object*>(cell) : root);
        for (size_t i = 0; i < groupCount; ++i)
            record.groups[i] = new NamedCollection(record.molecule, groupNames[i]);
        // Residue tracking restarts with each molecule, so a residue number repeated in the next
        // molecule starts a new residue.
        previousResidueNumber = "__";
        residue = nullptr;
    }
};

bool ImportCAR::Test(CArchive& ar)
{
    CTextArchiveParser parser(ar);
    std::string line;
    // Only the first line is read.
    return parser.ReadString(line, lineLimit) && IsArchiveHeader(line);
}

std::string ImportCAR::ConnectivityPath(const std::string& path)
{
    if (path.empty())
        return {};
    // Only '/' counts as a separator. With none, npos + 1 wraps to 0 and the whole path is the
    // name.
    const size_t nameStart = path.find_last_of('/') + 1; // 0 without a directory
    const size_t dot = path.find_last_of('.');
    // A dot only in a directory name does not count: "/a.b/x" gives "/a.b/x.mdf", while "/d/x.car"
    // gives "/d/x.mdf".
    if (dot == std::string::npos || dot < nameStart)
        return path + ".mdf";
    return path.substr(0, dot) + ".mdf";
}

std::unique_ptr<CFile> ImportCAR::OpenConnectivityFile(const std::string& path)
{
    if (path.empty())
        return nullptr;
    auto file = std::make_unique<CFile>();
    if (!file->Open(path, CFile::modeRead))
        return nullptr;
    return file;
}

bool ImportCAR::Import(CArchive& ar, Object* parent)
{
    // Read apart: a failure leaves parent as it was, and the clean-up sees
    // only what this file built.
    TreeRoot scratch;
    ReadState state;
    state.root = &scratch;
    try {
        if (!ReadArchive(ar, state))
            return false;
        // Sorted once, after every atom is read, because FindAtom binary-searches these keys. A
        // stable sort keeps the file's order among equal names, so the first of a name is found.
        for (ResidueRecord& residue : state.residues)
            std::stable_sort(residue.atoms.begin(), residue.atoms.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
    } catch (const CException& e) {
        SetErrorMessage(e.GetMessage());
        return false;
    }

    bool connected = false;
    try {
        const CFile* archiveFile = ar.GetFile();
        // Without a file behind the archive the path is empty, no file opens, and the throw below
        // records the failure as a note.
        std::unique_ptr<CFile> mdf =
            OpenConnectivityFile(ConnectivityPath(archiveFile != nullptr ? archiveFile->GetFilePath() : std::string()));
        if (mdf == nullptr)
            throw CStrException("Could not open MDF file");
        ReadConnectivity(*mdf, state);
        connected = true;
    } catch (const CException& e) {
        // Put first among the notes, so the connectivity failure leads the message. Bonds made
        // before the throw stay, and connected stays false.
        state.notes.insert(state.notes.begin(), e.GetMessage());
    }

    if (state.cell != nullptr) {
        Cell3d::BuildInfo info = state.cell->GetBuildInfo();
        // Proximity bonding is turned on only when the connectivity file failed; otherwise its
        // bonds are the ones used.
        info.SetProximityBonding(!connected);
        state.cell->Build(info);
        state.cell->SetDisplayStyle(1);
        if (!state.periodicBonds.empty()) {
            // Run only after the build, because the images of atoms that it bonds are made by the
            // build, and it reads the build's same-place tolerance. The display is built again
            // afterwards so that it shows the new bonds.
            BondAcrossFaces(state, info.GetSameTol());
            state.cell->BuildDisplay(info);
        }
    } else {
        if (!connected)
            for (const MoleculeRecord& record : state.molecules)
                Atom::ConstructBonds(record.molecule);
        if (!state.periodicBonds.empty())
            state.notes.push_back(std::to_string(state.periodicBonds.size()) +
                                  " bonds across cell faces left out: the archive has no cell.");
    }

    // Marked 3-D before the post-processing, which would otherwise take a
    // molecule lying in z = 0 for a drawing and clean it up.
    Cleanup(&scratch);
    PostProcess(&scratch);
    std::string messages;
    for (const std::string& note : state.notes)
        messages += (messages.empty() ? "" : "\n") + note;
    SetErrorMessage(messages);
    // The last step, so every earlier return leaves parent untouched.
    scratch.MoveChildren(parent);
    return true;
}

bool ImportCAR::ReadArchive(CArchive& ar, ReadState& state)
{
    CTextArchiveParser parser(ar);
    std::string line;
    if (!parser.ReadString(line, lineLimit) || !IsArchiveHeader(line)) {
        SetErrorMessage("Car file is not in Archive format 2 or 3.");
        return false;
    }
    state.lineNumber = 1;
    // Index 16 holds the version digit of the header, which IsArchiveHeader has already matched.
    state.columns = line[16] == '2' ? version2Columns : version3Columns;
    std::string kind;
    if (parser.ReadString(kind, lineLimit))
        ++state.lineNumber;
    if (parser.ReadString(line, lineLimit)) // the title
        ++state.lineNumber;

    // With PBC=ON or PBC=2D, the lines up to and including the one starting "PBC" are skipped, so
    // the atom lines begin after it. Only PBC=ON turns that record into a cell.
    if (StartsWithNoCase(kind, "PBC=ON") || StartsWithNoCase(kind, "PBC=2D")) {
        while (parser.ReadString(line, lineLimit)) {
            ++state.lineNumber;
            if (StartsWithNoCase(line, "PBC"))
                break;
            line.clear();
        }
        if (StartsWithNoCase(kind, "PBC=ON") && StartsWithNoCase(line, "PBC"))
            ReadCell(line, state);
    }

    state.NewMolecule();
    // Only the first molecule is named after the archive. ReadConnectivity names the molecules
    // only when there are several.
    state.molecules.front().molecule->SetLabel(MolNameFromArchive(ar));
    int atoms = 0;
    while (ReadContentLine(parser, line, state.lineNumber)) {
        // A single "end" followed by another content line starts a new molecule, and that line is
        // read as its first atom. "end" twice, or "end" at the end of the file, stops reading.
        if (StartsWith(line, "end")) {
            if (!ReadContentLine(parser, line, state.lineNumber) || StartsWith(line, "end"))
                break;
            state.NewMolecule();
        }
        ReadAtomLine(line, state);
        ++atoms;
    }
    if (atoms == 0) {
        SetErrorMessage("The archive holds no atom.");
        return false;
    }
    return true;
}

void ImportCAR::ReadCell(const std::string& line, ReadState& state)
{
    std::string_view text = line;
    // Skips the record's first word, the "PBC" itself.
    ScanWord(text, wordLength);
    double parameters[6];
    for (double& parameter : parameters)
        if (!ScanReal(text, parameter))
            return; // fewer than six numbers: no cell
    // The symbol is what the last parentheses hold.
    std::string symbol = "P1";
    // The last '(' and the last ')' are used. A '(' at index 0 is not taken, and "( )" gives an
    // empty symbol. For "PBC 10 10 10 90 90 90 (P21/c)" the symbol is "P21/c"; with no parentheses
    // it stays "P1".
    const size_t open = line.find_last_of('(');
    const size_t close = line.find_last_of(')');
    if (open != std::string::npos && close != std::string::npos && open > 0 && close > open) {
        const std::string inside = line.substr(open + 1, close - open - 1);
        const size_t begin = inside.find_first_not_of(' ');
        symbol = begin == std::string::npos ? "" : inside.substr(begin, inside.find_last_not_of(' ') - begin + 1);
    }
    // The first three numbers go in as the second argument and the last three as the first; the
    // cell hangs below the root.
    state.cell = MakeCell(state.root, parameters + 3, parameters, symbol.c_str());
    if (state.cell == nullptr) {
        state.notes.push_back("Unrecognizable PBC record.");
        return;
    }
    state.cell->SetOrientation(CellUtil::AAlongX);
}

void ImportCAR::ReadAtomLine(const std::string& line, ReadState& state)
{
    const Columns& columns = state.columns;
    // Every failure throws, which ends the archive read; Import turns the message into its error.
    const auto fail = [&state](const char* why) {
        throw CStrException("Line " + std::to_string(state.lineNumber) + " of the archive: " + why);
    };
    std::string_view text = line;
    const std::string name(ScanWord(text, 5));
    double xyz[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i) {
        // The coordinates are read from fixed 15-column fields starting at 5, 20 and 35, not word
        // by word.
        std::string_view field = ColumnText(line, coordinateColumns[i], coordinateWidth);
        if (!ScanReal(field, xyz[i]))
            fail("the atom's coordinates do not read as three numbers.");
    }
    if (state.cell != nullptr) {
        // The cell's build counts whole cells in ints: a position millions of
        // cells away is no crystal's.
        const Point3d fractional = Point3d(xyz[0], xyz[1], xyz[2]) * state.cell->GetCartToFrac();
        for (int i = 0; i < 3; ++i)
            if (std::fabs(fractional[i]) > maxCellsAway)
                fail("the atom lies too far outside the cell.");
    }
    // Each word only as far as the next field, so that a blank field never
    // takes its neighbour's word.
    std::string_view residueNameField = ColumnText(line, residueNameColumn, columns.residueNumber - residueNameColumn);
    std::string_view residueNumberField = ColumnText(line, columns.residueNumber, 7);
    const std::string residueName(ScanWord(residueNameField, 4));
    const std::string residueNumber(ScanWord(residueNumberField, 7));
    if (residueName.empty() || residueNumber.empty())
        fail("the line is too short for the atom's residue.");
    // Without one the element is unknown: the text "unknown" would read as
    // uranium.
    std::string element;
    double charge = 0.0;
    if (line.size() > columns.optionalAfter) {
        std::string_view elementField = ColumnText(line, columns.element, columns.charge - columns.element);
        const std::string_view word = ScanWord(elementField, 2);
        if (!word.empty()) {
            element = std::string(word);
            // Only the second letter is lowered, so "CL" becomes "Cl".
            if (element.size() > 1)
                element[1] = static_cast<char>(std::tolower(static_cast<unsigned char>(element[1])));
        }
        std::string_view chargeField = ColumnText(line, columns.charge, line.size());
        std::string_view probe = chargeField;
        // The probe tests whether the charge field holds any word, without moving the field
        // itself. A blank field keeps the charge at 0, while a word that is not a number fails.
        if (!ScanWord(probe, 1).empty() && !ScanReal(chargeField, charge))
            fail("the atom's charge does not read as a number.");
    }

    MoleculeRecord& molecule = state.molecules.back();
    // A residue changes only when the number changes; a new name under the same number stays in
    // the current residue.
    if (residueNumber != state.previousResidueNumber || state.residue == nullptr)
        StartResidue(residueName, residueNumber, state);
    // The atom's parent is the current residue. UnknownElement is used whenever no element field
    // was read.
    auto* atom = element.empty() ? new Atom3d(state.residue->residue, UnknownElement)
                                 : new Atom3d(state.residue->residue, element.c_str());
    atom->SetLabel(name);
    atom->SetID(state.atomId++);
    atom->SetCharge(charge);
    atom->SetXYZ(Point3d(xyz[0], xyz[1], xyz[2]));
    AddToBackboneSet(atom, molecule.groups[backbone]);
    AddToSidechainSet(atom, molecule.groups[sidechain]);
    // The key is dereferenced without a check; it relies on ScanWord having cut the name to at
    // most five bytes, within NameKey's eight.
    state.residue->atoms.emplace_back(*NameKey(name), atom);
}

void ImportCAR::StartResidue(const std::string& residueName, const std::string& residueNumber, ReadState& state)
{
    MoleculeRecord& record = state.molecules.back();
    Molecule* molecule = record.molecule;
    state.previousResidueNumber = residueNumber;
    // The pool is asked about only the first three characters of the residue name, but the label
    // below uses the whole name.
    const std::string shortName = residueName.substr(0, 3);
    const ResiduePool* pool = ResiduePool::GetResiduePool();
    SubUnit* residue = nullptr;
    if (pool->GetLSType(shortName.c_str()) != 0) {
        // A new chain starts when there is none yet, when the chain belongs to an earlier
        // molecule, or when a number beginning with a letter has a letter other than the chain's.
        // Numbers "A12" then "B1" split two chains; "12" then "13" never split.
        const char letter = residueNumber[0];
        if (state.chain == nullptr || state.chainMolecule != molecule ||
            (std::isalpha(static_cast<unsigned char>(letter)) && letter != state.chainLetter)) {
            state.chain = pool->CreateChain(molecule, shortName.c_str());
            state.chainMolecule = molecule;
            state.chainLetter = letter;
        }
        residue = pool->CreateResidue(state.chain, shortName.c_str());
    } else {
        residue = new SubUnit(molecule);
    }
    const std::string label = residueName + "_" + residueNumber;
    residue->SetLabel(label);
    // atoi stops at the first non-digit, so "A12" gives ID 0 and "12B" gives 12.
    residue->SetID(static_cast<int32_t>(std::atoi(residueNumber.c_str())));
    // The hydrophobic, hydrophilic, acidic and basic groups are filled only for residues the pool
    // made as Residue; a plain SubUnit joins none of them.
    if (residue->IsA(Residue::classType)) {
        const auto* typed = static_cast<const Residue*>(residue);
        AddToHydrophobicSet(typed, record.groups[hydrophobic]);
        AddToHydrophilicSet(typed, record.groups[hydrophilic]);
        AddToAcidicSet(typed, record.groups[acidic]);
        AddToBasicSet(typed, record.groups[basic]);
    }
    ResidueRecord& entry = state.residues.emplace_back();
    entry.residue = residue;
    // emplace leaves an existing label alone, so a repeated label keeps pointing at its first
    // residue. Atoms of the later residue cannot be found by connectivity lines.
    record.residues.emplace(label, &entry);
    state.residue = &entry;
}

void ImportCAR::ReadConnectivity(CFile& file, ReadState& state)
{
    CArchive ar(&file, CArchive::load);
    CTextArchiveParser parser(ar);
    std::string line;
    if (!parser.ReadString(line, lineLimit) ||
        !(StartsWith(line, "!KORVAT molecular_data 4") || StartsWith(line, "!KORVAT molecular_data 3")))
        throw CStrException("Not MDF type 3 or 4 file.");
    // Index 23 holds the version digit of either header. Connections start at column 71 in version
    // 4 and at 67 in version 3.
    const size_t connectionColumn = line[23] == '4' ? 71 : 67;

    size_t blocks = 0;
    bool inBlock = false;
    MoleculeRecord* molecule = nullptr;
    while (parser.ReadString(line)) {
        if (IsBlank(line)) {
            // A blank line ends the current block, so later lines are ignored until the next
            // "@molecule".
            inBlock = false;
            continue;
        }
        if (line[0] == '!' || line[0] == '#')
            continue;
        if (StartsWith(line, "@molecule")) {
            // Blocks are matched to the archive's molecules by order alone. An extra block is
            // noted, and its lines are skipped because molecule stays null.
            molecule = blocks < state.molecules.size() ? &state.molecules[blocks] : nullptr;
            ++blocks;
            if (molecule == nullptr) {
                state.notes.push_back("MDF block " + std::to_string(blocks) +
                                      " skipped: the archive has fewer molecules.");
            } else if (state.molecules.size() > 1) {
                std::string_view name = ColumnText(line, 10, line.size());
                molecule->molecule->SetLabel(std::string(ScanWord(name, wordLength)));
            }
            // The line after each "@molecule" line is read and dropped, never parsed.
            parser.ReadString(line);
            inBlock = true;
            continue;
        }
        if (inBlock && molecule != nullptr)
            ReadConnectionLine(line, connectionColumn, *molecule, state);
    }
}

ImportCAR::ResidueRecord* ImportCAR::FindResidue(const ResidueIndex& residues, std::string_view label)
{
    const auto found = residues.find(std::string(label));
    // A missing label throws, which ends the whole connectivity read, not just this line.
    if (found == residues.end())
        throw CStrException(inconsistent);
    return found->second;
}

Atom3d* ImportCAR::FindAtom(const ResidueRecord& residue, std::string_view name)
{
    const std::optional<uint64_t> key = NameKey(name);
    if (!key)
        return nullptr;
    // lower_bound finds the first entry of the key, which after the stable sort is the earliest
    // atom of that name in the file.
    const auto found = std::lower_bound(residue.atoms.begin(), residue.atoms.end(), *key,
                                        [](const auto& entry, uint64_t wanted) { return entry.first < wanted; });
    return found != residue.atoms.end() && found->first == *key ? found->second : nullptr;
}

void ImportCAR::ReadConnectionLine(const std::string& line, size_t connectionColumn, MoleculeRecord& molecule,
                                   ReadState& state)
{
    std::string_view text = line;
    const std::string_view word = ScanWord(text, wordLength);
    // Split at the last colon: "ALA_12:CA" gives residue "ALA_12" and atom "CA". An unknown atom
    // on the line's own side throws.
    const size_t colon = word.find_last_of(':');
    if (colon == std::string_view::npos)
        throw CStrException(inconsistent);
    ResidueRecord* residue = FindResidue(molecule.residues, word.substr(0, colon));
    Atom3d* atom = FindAtom(*residue, word.substr(colon + 1));
    if (atom == nullptr)
        throw CStrException(inconsistent);
    if (line.size() <= connectionColumn)
        return;

    std::string_view connections = std::string_view(line).substr(connectionColumn);
    for (std::string_view token = ScanWord(connections, wordLength); !token.empty();
         token = ScanWord(connections, wordLength)) {
        // A token is the partner's name, then optional parts that each start with '%' (lattice
        // offset), '#' (operator number), '/' (bond order) or ','. A head without a colon names an
        // atom of the same residue.
        const size_t partsAt = std::min(token.find_first_of("%#/,"), token.size());
        const std::string_view head = token.substr(0, partsAt);
        const size_t partnerColon = head.find_last_of(':');
        const ResidueRecord* partnerResidue = residue;
        std::string_view partnerName = head;
        if (partnerColon != std::string_view::npos) {
            partnerResidue = FindResidue(molecule.residues, head.substr(0, partnerColon));
            partnerName = head.substr(partnerColon + 1);
        }
        Atom3d* partner = FindAtom(*partnerResidue, partnerName);
        // A partner name that is not found is skipped without a note; a partner residue label that
        // is not found still throws.
        if (partner == nullptr)
            continue;

        PeriodicBond bond{atom->GetOID(), partner->GetOID(), Bond::Single, 0, LatticeOffset(0, 0, 0)};
        bool periodic = false;
        // Worked example: "O1%0-10#2/2.0" has head "O1", offset "0-10" read as (0, -1, 0),
        // operator "2" stored as 1, and order "2.0" giving a double bond. The '.' is no delimiter,
        // so "2.0" stays whole.
        for (size_t at = partsAt; at < token.size();) {
            const size_t end = std::min(token.find_first_of("%#/,", at + 1), token.size());
            const std::string_view value = token.substr(at + 1, end - at - 1);
            switch (token[at]) {
            case '%':
                periodic = true;
                bond.offset = ParseOffset(value);
                break;
            case '#': {
                periodic = true;
                int number = 0;
                const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), number);
                // An operator number that does not read is out of range.
                bond.symmetryOperator = error == std::errc() && rest == value.data() + value.size() ? number - 1 : -1;
                break;
            }
            case '/': bond.type = BondOrder(value); break;
            default: break; // ',' parts name nothing used here
            }
            at = end;
        }
        // A token with a '%' or '#' part waits for the built cell, even with offset 0; any other
        // token is bonded now.
        if (periodic)
            state.periodicBonds.push_back(bond);
        else
            atom->MakeBond(partner, bond.type);
    }
}

void ImportCAR::BondAcrossFaces(ReadState& state, double tolerance)
{
    Cell3d* cell = state.cell;
    const Symmetry* symmetry = cell->GetSymmetry();
    const int operators = symmetry->GetNumSymmetryOps();
    const Matrix3x3 fracToCart = cell->GetFracToCart();
    const Matrix3x3 cartToFrac = cell->GetCartToFrac();
    int skipped = 0;
    for (const PeriodicBond& bond : state.periodicBonds) {
        // Out of range includes the -1 of an operator number that did not read.
        if (bond.symmetryOperator < 0 || bond.symmetryOperator >= operators) {
            ++skipped;
            continue;
        }
        Atom3d* atom = LiveAtom(bond.atom);
        Atom3d* partner = LiveAtom(bond.partner);
        if (atom == nullptr || partner == nullptr)
            continue; // merged into an atom at the same place
        // Both positions in fractional coordinates, for the symmetry operators.
        const Point3d fa = atom->GetXYZ() * cartToFrac;
        const Point3d fb = partner->GetXYZ() * cartToFrac;
        Point3d target;
        symmetry->GetSymmetryOp(bond.symmetryOperator)->Transform(fb, target);
        // target is the partner's position under the bond's operator, moved by the lattice offset
        // into the neighbouring cell.
        target += Point3d(bond.offset.GetAt(0), bond.offset.GetAt(1), bond.offset.GetAt(2));
        // The bond is repeated under every operator of the cell: each operator carries the atom
        // and target, and the atoms found at the two image positions are bonded.
        for (int j = 0; j < operators; ++j) {
            const SymmetryOp* op = symmetry->GetSymmetryOp(j);
            Point3d image;
            op->Transform(fa, image);
            Point3d pa = image * fracToCart;
            // An image that lands within tolerance of the atom itself is the atom; otherwise an
            // existing replica at that spot is looked up, and none means this operator gives no
            // bond.
            Atom* imageA = pa.Compare(atom->GetXYZ(), tolerance) ? static_cast<Atom*>(atom)
                                                                  : ReplicateAtom::FindReplicateAtom(atom, pa);
            op->Transform(target, image);
            Point3d pb = image * fracToCart;
            Atom* imageB = pb.Compare(partner->GetXYZ(), tolerance)
                               ? static_cast<Atom*>(partner)
                               : ReplicateAtom::FindReplicateAtom(partner, pb);
            if (imageB == nullptr)
                imageB = MakePeriodicImage(*partner, pb, *cell, cartToFrac, tolerance);
            // A bond is never made from an image to itself.
            if (imageA != nullptr && imageB != nullptr && imageA != imageB)
                imageA->MakeBond(imageB, bond.type);
        }
    }
    if (skipped > 0)
        state.notes.push_back(std::to_string(skipped) +
                              " bonds of the MDF file left out: their symmetry operator is not one of the cell's " +
                              std::to_string(operators) + ".");
}

Atom* ImportCAR::MakePeriodicImage(Atom3d& atom, const Point3d& position, Cell3d& cell, const Matrix3x3& cartToFrac,
                                   double tolerance)
{
    // The atom itself and its symmetry images are the bases a lattice
    // translation may lead from.
    std::vector<Atom*> bases{&atom};
    // Only replicas of the atom that are symmetric and not periodic are added as bases, so a
    // translation starts from the atom or one of its symmetry images.
    DescendentIterator walk(&atom, ReplicateAtom::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext()) {
        auto* replica = static_cast<ReplicateAtom*>(object);
        if (replica->IsSymmetric() && !replica->IsPeriodic())
            bases.push_back(replica);
    }
    for (Atom* base : bases) {
        const Point3d d = (position - base->GetXYZ()) * cartToFrac;
        int whole[3];
        bool lattice = true;
        for (int i = 0; i < 3 && lattice; ++i) {
            // Each difference in cell units is rounded to the nearest whole cell and must lie
            // within tolerance of it: d = (1.0002, -0.9999, 0) gives (1, -1, 0).
            whole[i] = static_cast<int>(std::floor(d[i] + 0.5));
            lattice = std::fabs(d[i] - whole[i]) <= tolerance;
        }
        // A zero translation would put the image on its base, so that base is passed over.
        if (!lattice || (whole[0] == 0 && whole[1] == 0 && whole[2] == 0))
            continue;
        auto* image = new ReplicateAtom;
        if (image->MakePeriodic(base, LatticeOffset(whole[0], whole[1], whole[2]), &cell))
            return image;
        // When MakePeriodic refuses this base, the image is deleted and the next base is tried.
        delete image;
    }
    return nullptr;
}

void ImportCAR::Cleanup(Object* parent)
{
    // Empty groups are collected during the visit and deleted only after it, so nothing is deleted
    // while the tree is being walked.
    std::vector<Object*> emptyGroups;
    parent->VisitDescendents([&emptyGroups](Object& object) {
        if (object.IsA(Molecule::classType))
            object.SetProperty("3DMol", int32_t{1}, 0u);
        else if (object.IsA(NamedCollection::classType) && static_cast<NamedCollection&>(object).GetSize() == 0)
            emptyGroups.push_back(&object);
        return false;
    });
    for (Object* group : emptyGroups)
        delete group;
}

} // namespace Orlun_MolecularDataModel
