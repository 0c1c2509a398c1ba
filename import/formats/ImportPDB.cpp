/*
 * Reads PDB text into a scratch tree and, only when the read succeeds, moves what it built under
 * the given parent. Import clears leftover collections, then ReadRecords dispatches each line on
 * its record name. ATOM and HETATM lines build chains, residues and atoms through ReadAtomRecord,
 * while most other records are kept in member lists for later passes. FinishImport then bonds
 * residues, applies those lists, puts the molecules in a crystal cell if one was read, and
 * post-processes. A ReadState carries the current molecule, chain, residue and groups through one
 * read, and a serial map ties atom serials to atoms for CONECT records.
 */
#include "import/formats/ImportPDB.h"

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Conformation.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/NucleicAcid.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/molecule/ProteinSequence.h"
#include "datamodel/molecule/ResiduePool.h"
#include "datamodel/objects/DataStorage.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/CTextArchiveParser.h"
#include "import/formats/PdbFields.h"
#include "platform/CArchive.h"
#include "platform/CException.h"

#include <algorithm>
#include <exception>
#include <map>

namespace Orlun_MolecularDataModel {

namespace {

// Lines are read up to this many characters; the rest of a longer line comes
// back as a line of its own.
constexpr int lineLimit = 1023;
// Seven groups: groupNames and the Group enum must keep the same order, since GroupOf indexes the
// groups by enum value.
constexpr size_t groupCount = 7;
const char* const groupNames[groupCount] = {"Backbone", "Sidechain", "Hydrophobic", "Hydrophilic",
                                            "Acidic",   "Basic",     "Hetatm"};
enum Group { backbone, sidechain, hydrophobic, hydrophilic, acidic, basic, hetatm };
// Set on nearly every atom: interned once.
const UniqueString occupancyName("Occupancy");
const UniqueString bFactorName("B-factor");

// Compares only the first word.size() characters; substr clamps, so a line shorter than the word
// compares shorter text and gives false.
bool StartsWith(std::string_view line, std::string_view word)
{
    return line.substr(0, word.size()) == word;
}

// Index is zero-based: 16 is PDB column 17, the alternate location. Columns past the end of a line
// read as blanks, so a line whose trailing spaces were dropped acts as if padded.
char Column(std::string_view line, size_t index)
{
    return index < line.size() ? line[index] : ' ';
}

// ASCII letters only, independent of locale.
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char ToUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Passed to std::transform on the file name, so it takes and returns char.
char ToLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Strips leading spaces only, not tabs.
std::string_view TrimLeft(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return text;
}

// A blank chain identifier gives an empty label.
std::string ChainLabel(char identifier)
{
    return identifier == ' ' ? std::string() : std::string(1, identifier);
}

// An element the table knows, or null.
const Element* KnownElement(const std::string& symbol)
{
    const Element* element = ElementFactory::GetElementFactory()->FindElement(symbol);
    // An entry of type 0 counts as unknown, so callers fall back to other ways of finding the
    // element.
    return element != nullptr && element->GetType() != 0 ? element : nullptr;
}

} // namespace

// What one read is in the middle of. Every object it points to lies in the
// scratch tree (the groups until they are attached are owned here).
struct ImportPDB::ReadState {
    // The scratch TreeRoot of Import; every molecule of the read is made under it.
    Object* root = nullptr;
    // Reused as the label of each molecule a later MODEL record starts.
    std::string fileName;
    // When set, COMPND lines no longer relabel the molecule.
    bool namedFromFile = false;
    Molecule* molecule = nullptr;
    // Every molecule made in this read, in order; the current one is last, which FinishImport
    // relies on when it drops an empty one.
    std::vector<Molecule*> molecules;
    // Null only before the first chain of a molecule; ReadAtomRecord then falls back to the
    // molecule.
    Chain* chain = nullptr;
    // One water chain per molecule, shared by every HOH residue whatever its chain identifier.
    Chain* waterChain = nullptr;
    Residue* residue = nullptr;
    // Whether the current residue is an amino acid, checked once per residue instead of once per
    // atom.
    bool aminoAcid = false;
    // Columns 23-28 of the current residue; none at the start of a chain,
    // since any text (even "0") can be a residue's key.
    std::optional<std::string> residueKey;
    // The trimmed name of the current residue; an alternate atom under a different name is skipped
    // against it.
    std::string residueName;
    // Keeps the last readable number, so a residue whose number field does not read takes the one
    // before.
    int residueNumber = 0;
    // '?' means no chain is open: TER, ENDMDL, MODEL and water atoms set it, so the next non-water
    // atom starts a new chain.
    char previousChain = '?';
    // Forces a new residue even when the first residue key of a new chain equals the last one of
    // the previous chain.
    bool newChain = false;
    // From the last readable CRYST1 record; an earlier cell is deleted when a later one replaces
    // it.
    Cell3d* cell = nullptr;
    int modelNumber = 0;
    // The first MODEL record reuses the molecule made at the start; only later ones start a new
    // molecule.
    bool modelSeen = false;
    // The last serial that read; an atom whose serial field does not read takes it again.
    int serial = 0;
    // A read that ends with no atoms fails.
    int atomCount = 0;
    // Counts from 1, for error messages.
    int lineNumber = 0;
    // Owned here until FinishMolecule attaches the non-empty ones to the molecule and deletes the
    // rest.
    std::array<std::unique_ptr<NamedCollection>, groupCount> groups;
    // One reader per field, kept across lines: width 5 for the serial in columns 7-11 and width 4
    // for the residue number in columns 23-26.
    PdbFields::NumberSequence serials{5};
    PdbFields::NumberSequence residueNumbers{4};
    // The alternate positions of the current residue's atoms, by letter.
    std::map<char, std::vector<std::pair<Atom3d*, Point3d>>> alternates;

    // The new molecule becomes current and gets a ProteinSequence child from the start.
    void NewMolecule()
    {
        molecule = new Molecule(root);
        new ProteinSequence(molecule);
        molecules.push_back(molecule);
    }
    // Reassigning a slot deletes any collection still held in it, so FinishMolecule must run first
    // for the previous molecule.
    void NewGroups()
    {
        for (size_t i = 0; i < groupCount; ++i)
            groups[i] = std::make_unique<NamedCollection>(nullptr, groupNames[i]);
    }
    NamedCollection* GroupOf(Group group) const { return groups[group].get(); }
};

// Copies the reading options only; the remarks, the serial map and the other per-read lists of the
// copy start as their defaults.
ImportPDB::ImportPDB(const ImportPDB& other)
    : Importer(other),
      m_parseRemarks(other.m_parseRemarks),
      m_readSeqresRecords(other.m_readSeqresRecords),
      m_readAltLocations(other.m_readAltLocations),
      m_collectSITEs(other.m_collectSITEs),
      m_collectHETATMs(other.m_collectHETATMs),
      m_collectSSBONDs(other.m_collectSSBONDs),
      m_collectCISPEPs(other.m_collectCISPEPs),
      m_collectSLTBRGs(other.m_collectSLTBRGs),
      m_collectHYDBNDs(other.m_collectHYDBNDs)
{
}

ImportPDB::~ImportPDB() = default;

// The caller owns the returned copy.
Importer* ImportPDB::Copy() const
{
    return new ImportPDB(*this);
}

// Exact match: "PDB" in upper case does not count.
bool ImportPDB::IsFileType(const std::string& type) const
{
    return type == "pdb" || type == "ent";
}

std::string ImportPDB::GetFileType() const
{
    return "pdb";
}

std::string ImportPDB::GetFilterString() const
{
    return "Brookhaven PDB Files (*.pdb,*.ent) |*.pdb;*.ent|";
}

void ImportPDB::AppendFileTypeFilter(std::vector<std::string>& types) const
{
    types.push_back("pdb");
    types.push_back("ent");
}

// Appends to the caller's vector without clearing it.
void ImportPDB::GetRemarks(std::vector<std::string>& remarks) const
{
    remarks.insert(remarks.end(), m_remarks.begin(), m_remarks.end());
}

// Appends as well, so a second call adds the remarks again.
void ImportPDB::SetRemarks(const std::vector<std::string>& remarks)
{
    m_remarks.insert(m_remarks.end(), remarks.begin(), remarks.end());
}

// Looks at most at the first 25 lines; one line starting with any of the six record names is
// enough.
bool ImportPDB::Test(CArchive& ar)
{
    static const char* const words[] = {"HEADER", "REMARK", "ATOM", "HETATM", "CRYST1", "SOURCE"};
    CTextArchiveParser parser(ar);
    std::string line;
    for (int i = 0; i < 25 && parser.ReadString(line, lineLimit + 1); ++i)
        for (const char* word : words)
            if (StartsWith(line, word))
                return true;
    return false;
}

bool ImportPDB::Import(CArchive& ar, Object* parent)
{
    // A read that failed before may have left what it collected.
    Cleanup();
    // Everything read lives under scratch until the end; a failed read never reaches the parent.
    TreeRoot scratch;
    ReadState state;
    state.root = &scratch;
    bool read = false;
    // CException is caught before std::exception, and catch (...) keeps any other exception from
    // leaving Import; each path records a message and fails the read.
    try {
        read = ReadRecords(ar, state);
        if (read)
            FinishImport(state);
    } catch (const CException& e) {
        SetErrorMessage(e.GetMessage());
        read = false;
    } catch (const std::exception& e) {
        SetErrorMessage(e.what());
        read = false;
    } catch (...) {
        SetErrorMessage("An unknown error occurred while reading the PDB file.");
        read = false;
    }
    // Runs on both paths, so no member collection outlives the read.
    Cleanup();
    if (!read)
        return false;
    scratch.MoveChildren(parent);
    return true;
}

bool ImportPDB::ReadRecords(CArchive& ar, ReadState& state)
{
    state.NewMolecule();
    // Lower-cased, with a leading "pdb" dropped: a file named PDB1ABC gives the label 1abc.
    std::string name = MolNameFromArchive(ar);
    std::transform(name.begin(), name.end(), name.begin(), ToLower);
    if (StartsWith(name, "pdb"))
        name.erase(0, 3);
    if (!name.empty()) {
        state.molecule->SetLabel(name);
        state.fileName = name;
        state.namedFromFile = true;
    }
    // The groups must exist before the first atom line adds to them.
    state.NewGroups();
    EmptyRemarksArray();

    static const char* const headerWords[] = {"REMARK", "HEADER", "TITLE", "COMPND", "SOURCE",
                                              "AUTHOR", "EXPDTA", "REVDAT", "JRNL"};
    CTextArchiveParser parser(ar);
    std::string line;
    while (parser.ReadString(line, lineLimit)) {
        ++state.lineNumber;
        if (StartsWith(line, "ATOM") || StartsWith(line, "HETATM")) {
            // A bad atom line ends the whole read with the message it set.
            if (!ReadAtomRecord(line, state))
                return false;
        } else if (StartsWith(line, "CONECT")) {
            ReadConectRecord(line);
        } else if (std::any_of(std::begin(headerWords), std::end(headerWords),
                               [&](const char* word) { return StartsWith(line, word); })) {
            if (m_parseRemarks)
                m_remarks.push_back(line);
            // Columns 11 onward; each COMPND line overwrites the label, so the last one wins.
            if (!state.namedFromFile && StartsWith(line, "COMPND"))
                state.molecule->SetLabel(std::string(ColumnText(line, 10, line.size())));
        } else if (StartsWith(line, "TER") || StartsWith(line, "ENDMDL")) {
            // The next atom opens a new chain even if it has the same chain identifier.
            state.previousChain = '?';
        } else if (StartsWith(line, "MODEL")) {
            ReadModelRecord(line, state);
        } else if (StartsWith(line, "HELIX") || StartsWith(line, "SHEET") || StartsWith(line, "TURN")) {
            // Kept as raw text until FinishImport, when all residues exist.
            m_secondaryLines.push_back(line);
        } else if (StartsWith(line, "SEQRES")) {
            if (m_readSeqresRecords)
                ParseSeqresRecord(line);
        } else if (StartsWith(line, "SITE")) {
            if (m_collectSITEs)
                ParseSiteRecord(line);
        } else if (StartsWith(line, "SSBOND")) {
            if (m_collectSSBONDs)
                ParseSSBondRecord(line);
        } else if (StartsWith(line, "CISPEP")) {
            if (m_collectCISPEPs)
                ParseCISPEPRecord(line);
        } else if (StartsWith(line, "SLTBRG")) {
            if (m_collectSLTBRGs)
                ParseSLTBRGRecord(line);
        } else if (StartsWith(line, "HYDBND")) {
            if (m_collectHYDBNDs)
                ParseHYDBNDRecord(line);
        } else if (StartsWith(line, "CRYST1")) {
            // A CRYST1 line that does not read, or gives the placeholder cell, returns null and
            // the earlier cell stays.
            if (Cell3d* cell = ParseCrystRecord(line, state.root)) {
                delete state.cell;
                state.cell = cell;
            }
        }
    }
    if (state.atomCount == 0) {
        SetErrorMessage("The file holds no ATOM or HETATM record.");
        return false;
    }
    return true;
}

bool ImportPDB::ReadAtomRecord(std::string_view line, ReadState& state)
{
    const std::optional<Point3d> position = PdbFields::ReadCoordinates(line);
    if (!position) {
        SetErrorMessage("Line " + std::to_string(state.lineNumber) +
                        ": the atom's coordinates do not read as three numbers in columns 31-54.");
        return false;
    }
    // Zero-based: 16 is column 17, the alternate location, and 21 is column 22, the chain
    // identifier.
    const char altLocation = Column(line, 16);
    const char chainIdentifier = Column(line, 21);
    // Copied only when they start a chain or a residue.
    const std::string_view residueName = TrimLeft(ColumnText(line, 17, 4));
    // Columns 23-28 hold the number and the insertion code, so "  52A" and "  52B" are different
    // residues.
    const std::string_view residueKey = ColumnText(line, 22, 6);
    const std::string atomName = ExtractAtomName(line);

    // Blank, 'A' and '1' all count as first positions and build atoms; a 'B' or '2' is an
    // alternate.
    const bool alternate = altLocation != ' ' && altLocation != 'A' && altLocation != '1';
    // An alternate joins only the current residue, with the same key and chain; water qualifies
    // without the chain test, since water lines reset previousChain.
    if (alternate && state.residue != nullptr && residueKey == state.residueKey &&
        (chainIdentifier == state.previousChain || residueName == "HOH")) {
        // The second residue of a mixed site is left out: its atoms would
        // join the first one's.
        if (residueName != state.residueName)
            return true;
        // An atom of the same name already exists: the position is kept only when alternates are
        // read, but either way no new atom is made.
        if (Object* found = state.residue->FindChild(atomName, Atom3d::classType)) {
            if (m_readAltLocations)
                state.alternates[altLocation].emplace_back(static_cast<Atom3d*>(found), *position);
            return true;
        }
        // An atom that has only alternate positions is made from the first.
    }

    // Each water line therefore goes through chain selection and lands in the water chain; the
    // next non-water atom then finds previousChain unequal and opens a new chain.
    if (residueName == "HOH")
        state.previousChain = '?';
    if (chainIdentifier != state.previousChain) {
        // The residue key is cleared so the first residue of the chain starts fresh even if its
        // key repeats one seen before.
        state.residueKey.reset();
        if (residueName != "HOH") {
            // The pool picks the chain's kind from the name of its first residue.
            state.chain = ResiduePool::GetResiduePool()->CreateChain(state.molecule, std::string(residueName).c_str());
            state.chain->SetLabel(ChainLabel(chainIdentifier));
            state.previousChain = chainIdentifier;
            state.newChain = true;
        } else {
            if (state.waterChain == nullptr) {
                state.waterChain = ResiduePool::GetResiduePool()->CreateChain(state.molecule, "HOH");
                state.waterChain->SetLabel("Water");
            }
            state.chain = state.waterChain;
        }
    }
    Object* container = state.chain != nullptr ? static_cast<Object*>(state.chain) : state.molecule;

    // FinishResidue runs before the key changes, so the alternates collected go to the residue
    // they belong to.
    if (residueKey != state.residueKey || state.newChain) {
        FinishResidue(state);
        state.residueKey = residueKey;
        state.residueName = residueName;
        // Columns 23-26; a number that does not read keeps the previous one.
        if (const std::optional<int> number = state.residueNumbers.Read(ColumnText(line, 22, 4)))
            state.residueNumber = *number;
        std::string_view numberField = ColumnText(line, 22, 5);
        // The label is the residue name followed by the word from columns 23-27, which can carry
        // the insertion code.
        const std::string numberText(ScanWord(numberField, 5));
        state.residue = CreateResidue(container, state.residueName, state.residueName + numberText, state.residueNumber);
        state.aminoAcid = state.residue->IsA(AminoAcid::classType);
        // Water residues share one chain, so each keeps its own chain identifier as a property.
        if (residueName == "HOH" && chainIdentifier != ' ')
            state.residue->SetProperty("Chain ID", ChainLabel(chainIdentifier).c_str(),
                                       DataStorage::Readable | DataStorage::Writable);
        // The residue-level groups are decided once, when the residue is made.
        AddToHydrophobicSet(state.residue, state.GroupOf(hydrophobic));
        AddToHydrophilicSet(state.residue, state.GroupOf(hydrophilic));
        AddToAcidicSet(state.residue, state.GroupOf(acidic));
        AddToBasicSet(state.residue, state.GroupOf(basic));
        state.newChain = false;
    }

    auto* atom = new Atom3d(state.residue, ExtractElement(line));
    atom->SetLabel(atomName);
    // The residue's kind is known here: an amino acid's atom joins the
    // backbone or the side-chain group by its name alone.
    if (state.aminoAcid)
        state.GroupOf(IsBackboneLabel(atomName) ? backbone : sidechain)->Add(atom);
    if (m_collectHETATMs && StartsWith(line, "HETATM"))
        state.GroupOf(hetatm)->Add(atom);

    // A serial that does not read takes the one before.
    if (const std::optional<int> serial = state.serials.Read(ColumnText(line, 6, 5)))
        state.serial = *serial;
    atom->SetID(state.serial);
    // The serial map serves the CONECT records read later.
    MapSerial(state.serial, atom);
    atom->SetXYZ(*position);

    const unsigned visible = DataStorage::Readable | DataStorage::Writable;
    // Occupancy 1.0 and B-factor 0.0 are not stored, so most atoms carry neither property; values
    // are kept as float.
    if (const std::optional<double> occupancy = PdbFields::ReadNumber(ColumnText(line, 54, 6)); occupancy && *occupancy != 1.0)
        atom->SetProperty(occupancyName, static_cast<float>(*occupancy), visible);
    if (const std::optional<double> bFactor = PdbFields::ReadNumber(ColumnText(line, 60, 6)); bFactor && *bFactor != 0.0)
        atom->SetProperty(bFactorName, static_cast<float>(*bFactor), visible);
    ++state.atomCount;
    return true;
}

// Makes one Conformation per alternate letter, in letter order since the map is ordered: 'B' comes
// before 'C'.
void ImportPDB::FinishResidue(ReadState& state)
{
    if (state.residue == nullptr || state.alternates.empty())
        return;
    for (const auto& [letter, positions] : state.alternates) {
        auto* conformation = new Conformation(state.residue);
        conformation->SetLabel(std::string("Conformation ") + letter);
        for (const auto& [atom, position] : positions)
            conformation->SetXYZ(atom, position);
    }
    state.alternates.clear();
}

// Afterwards every group slot is empty, so NewGroups must run before the next molecule's atoms.
void ImportPDB::FinishMolecule(ReadState& state)
{
    FinishResidue(state);
    for (std::unique_ptr<NamedCollection>& group : state.groups) {
        if (group->GetSize() > 0)
            group.release()->SetParent(state.molecule);
        else
            group.reset();
    }
}

// Appends in read order. The map stays sorted while serials rise, a repeat of the last serial
// overwrites it, and a smaller one marks the map unsorted. Example: 1, 2, 2, 1 leaves (1), (2,
// second atom), (1) and sorted false.
void ImportPDB::MapSerial(int serial, Atom3d* atom)
{
    if (!m_serialMap.empty() && serial <= m_serialMap.back().first) {
        if (serial == m_serialMap.back().first) {
            m_serialMap.back().second = atom;
            return;
        }
        m_serialMapSorted = false;
    }
    m_serialMap.emplace_back(serial, atom);
}

// Sorts lazily on the first lookup after an out-of-order serial, then keeps only the last entry of
// each serial. Example: (5,a), (3,b), (5,c) sorts to (3,b), (5,a), (5,c) and keeps (3,b), (5,c),
// so a repeated serial finds the atom read last.
Atom3d* ImportPDB::FindSerial(int serial)
{
    if (!m_serialMapSorted) {
        // Stable, so that of the entries of one serial the last read is last.
        std::stable_sort(m_serialMap.begin(), m_serialMap.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        size_t kept = 0;
        for (size_t i = 0; i < m_serialMap.size(); ++i)
            if (i + 1 == m_serialMap.size() || m_serialMap[i + 1].first != m_serialMap[i].first)
                m_serialMap[kept++] = m_serialMap[i];
        m_serialMap.resize(kept);
        m_serialMapSorted = true;
    }
    // Binary search on the sorted, duplicate-free map.
    const auto found = std::lower_bound(m_serialMap.begin(), m_serialMap.end(), serial,
                                        [](const auto& entry, int value) { return entry.first < value; });
    return found != m_serialMap.end() && found->first == serial ? found->second : nullptr;
}

// Columns 7-11 give the atom, and up to four partners follow in columns 12-31, read as hybrid-36
// numbers. The first blank, zero or unreadable partner field ends the list; unknown serials and
// bonds to itself are skipped.
void ImportPDB::ReadConectRecord(std::string_view line)
{
    const auto atomOf = [&](size_t start) -> Atom3d* {
        const std::optional<int> serial = PdbFields::ReadHybrid36(ColumnText(line, start, 5), 5);
        if (!serial || *serial == 0)
            return nullptr;
        return FindSerial(*serial);
    };
    Atom3d* atom = atomOf(6);
    if (atom == nullptr)
        return;
    for (size_t start = 11; start <= 26; start += 5) {
        const std::optional<int> serial = PdbFields::ReadHybrid36(ColumnText(line, start, 5), 5);
        if (!serial || *serial == 0)
            break;
        Atom3d* partner = atomOf(start);
        if (partner != nullptr && partner != atom)
            atom->ConditionalBondAtoms(partner);
    }
}

void ImportPDB::ReadModelRecord(std::string_view line, ReadState& state)
{
    std::string_view rest = line;
    // Skips the record name, so the next word is the model number, read as hybrid-36 up to 12
    // characters; one that does not read keeps the previous number.
    ScanWord(rest, 6);
    const std::string word(ScanWord(rest, 12));
    if (const std::optional<int> number = PdbFields::ReadHybrid36(word, 12))
        state.modelNumber = *number;
    // A new molecule only when an earlier MODEL was seen and the current molecule already has
    // atoms, so consecutive MODEL lines do not leave empty molecules.
    if (state.modelSeen && state.atomCount > 0 && state.molecule->HasDescendent(Atom3d::classType)) {
        FinishMolecule(state);
        state.NewGroups();
        state.NewMolecule();
        // Labelled with the file's name, not with COMPND text.
        state.molecule->SetLabel(state.fileName);
        state.chain = nullptr;
        state.waterChain = nullptr;
        state.residue = nullptr;
        state.residueKey.reset();
    }
    state.modelSeen = true;
    state.previousChain = '?';
    // The model number becomes the molecule's ID.
    state.molecule->SetID(state.modelNumber);
}

void ImportPDB::FinishImport(ReadState& state)
{
    // The serials served the CONECT records: the passes below can reuse the
    // map's memory, and a process touches fewer fresh pages.
    ForgetSerials();
    FinishMolecule(state);
    // A MODEL record after the last atoms leaves a molecule without atoms.
    if (!state.molecule->HasDescendent(Atom3d::classType)) {
        // Only the last molecule can be empty: every earlier one had atoms when a MODEL record
        // replaced it.
        state.molecules.pop_back();
        delete state.molecule;
        state.molecule = nullptr;
    }
    // The later passes run once, after all atoms of all models exist.
    ResiduePool::GetResiduePool()->ConstructResidueBonds(state.root);
    if (m_readSeqresRecords)
        ProcessSeqRes(state.root);
    ProcessChains(state.root);
    if (!m_secondaryLines.empty())
        ProcessSecondary(state.root);
    if (m_collectSITEs)
        ProcessActiveSite(state.root);
    if (m_collectSSBONDs)
        ProcessSSBonds(state.root);
    if (m_collectCISPEPs)
        ProcessCisPeptides(state.root);
    if (m_collectSLTBRGs)
        ProcessSaltBridges(state.root);
    if (m_collectHYDBNDs)
        ProcessHydbnds(state.root);
    // Every molecule of the read goes under the one cell.
    if (state.cell != nullptr)
        for (Molecule* molecule : state.molecules)
            molecule->SetParent(state.cell);
    PostProcess(state.root);
}

// The pool picks the residue's class from its name; label and ID are set after.
Residue* ImportPDB::CreateResidue(Object* parent, const std::string& name, const std::string& label, int number)
{
    Residue* residue = ResiduePool::GetResiduePool()->CreateResidue(parent, name.c_str());
    residue->SetLabel(label);
    residue->SetID(number);
    return residue;
}

// Columns 77-78. Each spelling is remembered with its result, null included, up to
// symbolsRemembered entries, so a repeated symbol skips the table lookup; " C" trims to C.
const Element* ImportPDB::SymbolElement(std::string_view line) const
{
    const std::pair<char, char> symbol(Column(line, 76), Column(line, 77));
    for (const auto& [spelling, element] : m_symbolElements)
        if (spelling == symbol)
            return element;
    const Element* element = KnownElement(std::string(TrimLeft(ColumnText(line, 76, 2))));
    if (m_symbolElements.size() < symbolsRemembered)
        m_symbolElements.emplace_back(symbol, element);
    return element;
}

const Element* ImportPDB::ExtractElement(std::string_view line) const
{
    if (const Element* element = SymbolElement(line))
        return element;
    const ElementFactory* elements = ElementFactory::GetElementFactory();
    const char first = Column(line, 12);
    const char second = Column(line, 13);
    // An H in column 13 with a full four-character name field, as in HG21, is hydrogen.
    if (first == 'H' && ColumnText(line, 12, 4).size() == 4)
        return elements->FindElement("H");
    // A digit or blank in column 13 leaves the element to column 14: " CA " gives carbon.
    if (!IsLetter(first))
        return elements->FindElement(std::string(1, second));
    // Some writers start every name in column 13: in an ATOM record (a
    // residue of a polymer) CA is a carbon, not calcium, unless the second
    // letter is written in lower case (Na+). Beyond radium a two-letter match
    // is a misread name too.
    const bool twoLetters = IsLetter(second) && (StartsWith(line, "HETATM") || (second >= 'a' && second <= 'z'));
    if (twoLetters) {
        const Element* element = KnownElement(std::string{first, ToLower(second)});
        if (element != nullptr && element->GetType() <= 88)
            return element;
    }
    // Otherwise the first letter alone, upper-cased.
    return elements->FindElement(std::string(1, ToUpper(first)));
}

// A letter in column 13 keeps columns 13-16 as they are. Otherwise columns 14-16 are used, with a
// non-blank column 13 moved to the end: 1HG1 reads as HG11.
std::string ImportPDB::ExtractAtomName(std::string_view line) const
{
    const char first = Column(line, 12);
    if (IsLetter(first))
        return std::string(ColumnText(line, 12, 4));
    std::string name(TrimLeft(ColumnText(line, 13, 3)));
    if (first != ' ')
        name += first;
    return name;
}

Cell3d* ImportPDB::ParseCrystRecord(std::string_view line, Object* parent)
{
    // The six numbers after the record name, each a word scanned up to 16 characters; any that
    // does not read gives null without a message.
    std::string_view rest = line.substr(std::min<size_t>(6, line.size()));
    double values[6];
    for (double& value : values) {
        const std::optional<double> number = PdbFields::ReadNumber(ScanWord(rest, 16));
        if (!number)
            return nullptr;
        value = *number;
    }
    double lengths[3] = {values[0], values[1], values[2]};
    double angles[3] = {values[3], values[4], values[5]};
    // 1, 1, 1, 90, 90, 90 is the placeholder cell written for structures without a crystal, so it
    // is not made.
    const bool placeholder = lengths[0] == 1.0 && lengths[1] == 1.0 && lengths[2] == 1.0 && angles[0] == 90.0 &&
                             angles[1] == 90.0 && angles[2] == 90.0;
    if (placeholder || angles[0] <= 0.0 || angles[1] <= 0.0 || angles[2] <= 0.0)
        return nullptr;
    // Space group from columns 56-68, or "P 1" when column 56 is blank.
    const std::string symbol = Column(line, 55) == ' ' ? std::string("P 1") : std::string(ColumnText(line, 55, 13));
    Cell3d* cell = MakeCell(parent, angles, lengths, symbol.c_str());
    if (cell == nullptr)
        SetErrorMessage("Unrecognizable CRYST1 record.");
    return cell;
}

void ImportPDB::ForgetSerials()
{
    // Its storage goes too: a large file's would stay with the handler.
    m_serialMap.clear();
    m_serialMap.shrink_to_fit();
    // An empty map counts as sorted.
    m_serialMapSorted = true;
}

// m_remarks is not cleared here, so the remarks of a read stay available to GetRemarks after
// Import.
void ImportPDB::Cleanup()
{
    ForgetSerials();
    m_symbolElements.clear();
    m_secondaryLines.clear();
    m_siteEntries.clear();
    m_ssbondEntries.clear();
    m_cispepEntries.clear();
    m_seqresEntries.clear();
    m_saltBridgeEntries.clear();
    m_hydrogenBondEntries.clear();
    m_aminoAcids.clear();
    m_aminoAcids.shrink_to_fit();
}

} // namespace Orlun_MolecularDataModel
