// The records of a PDB file that are resolved after the atoms are read:
// secondary structure, SEQRES gaps, the record groups, and the chains retyped
// by what they hold.

#include "import/formats/ImportPDB.h"

#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/NucleicAcid.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/molecule/ProteinSequence.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/NamedCollection.h"
#include "import/formats/PdbFields.h"

#include <algorithm>
#include <optional>

namespace Orlun_MolecularDataModel {

namespace {

// Reads one column by its zero-based index; a column past the end reads as a blank, so a line
// whose trailing blanks were dropped still parses as if padded.
char Column(std::string_view line, size_t index)
{
    return index < line.size() ? line[index] : ' ';
}

// substr clamps the width at the line end and a start past the end gives an empty view, so a short
// line yields "" rather than throwing.
std::string Field(std::string_view line, size_t start, size_t width)
{
    std::string_view text = start < line.size() ? line.substr(start, width) : std::string_view();
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

// A blank identifier maps to an empty label, so a residue with no chain letter matches a chain
// whose label is empty.
std::string ChainLabel(char identifier)
{
    return identifier == ' ' ? std::string() : std::string(1, identifier);
}

// The key of a residue named in fixed columns: the name, then the number and
// insertion code as one text.
using ResidueKeyText = std::pair<std::string, std::string>;

// The first part is the chain label and the second the residue name joined to the number with its
// insertion code: name "ALA", chain "A" and number columns "  12B" give ("A", "ALA12B"), the form
// residue labels are compared with.
ResidueKeyText KeyAt(std::string_view line, size_t name, size_t chain, size_t number)
{
    return {ChainLabel(Column(line, chain)), Field(line, name, 3) + Field(line, number, 5)};
}

// The first and last residue of a HELIX, SHEET or TURN line; none for
// another line.
std::optional<std::pair<ResidueKeyText, ResidueKeyText>> SecondaryRange(std::string_view line)
{
    // substr clamps at the line end, so a line shorter than the record name compares unequal
    // instead of throwing.
    if (line.substr(0, 5) == "HELIX")
        return std::pair(KeyAt(line, 15, 19, 21), KeyAt(line, 27, 31, 33));
    if (line.substr(0, 5) == "SHEET")
        return std::pair(KeyAt(line, 17, 21, 22), KeyAt(line, 28, 32, 33));
    if (line.substr(0, 4) == "TURN")
        return std::pair(KeyAt(line, 15, 19, 20), KeyAt(line, 26, 30, 31));
    return std::nullopt;
}

// Walk order decides which molecule comes first; null when the parent holds none, which each
// caller checks.
Molecule* FirstMolecule(Object* parent)
{
    DescendentIterator walk(parent, Molecule::classType, false);
    return static_cast<Molecule*>(walk.GetNext());
}

// Looks at direct children only; IsA admits derived types, so ChildrenOf<Chain> also returns amino
// acid and nucleic acid chains.
template <typename T>
std::vector<T*> ChildrenOf(const Object* parent)
{
    std::vector<T*> found;
    for (int i = 0; i < parent->GetNumChildren(); ++i) {
        auto* child = static_cast<Object*>(parent->GetChild(i));
        if (child->IsA(T::classType))
            found.push_back(static_cast<T*>(child));
    }
    return found;
}

// The chains of the molecules read, which are children of the scratch root
// until the passes after reading are done: no walk over every atom and bond.
std::vector<Chain*> ChainsOf(const Object* parent)
{
    // Only chains directly under molecules that are directly under the parent are gathered; a
    // chain nested deeper is not seen.
    std::vector<Chain*> chains;
    for (const Molecule* molecule : ChildrenOf<Molecule>(parent)) {
        const std::vector<Chain*> own = ChildrenOf<Chain>(molecule);
        chains.insert(chains.end(), own.begin(), own.end());
    }
    return chains;
}

int CountChildren(const Object* parent, unsigned classType)
{
    return parent->GetNumChildren(classType);
}

} // namespace

// The index must exist before any line is assigned, since AssignRange finds residues only through
// m_aminoAcids.
bool ImportPDB::ProcessSecondary(Object* parent)
{
    IndexAminoAcids(parent);
    bool any = false;
    // Each record's assignment is called before it is or-ed with any, so no record is skipped once
    // an earlier one succeeded; any ends true when at least one residue got a structure.
    for (const std::string& line : m_secondaryLines) {
        if (line.rfind("HELIX", 0) == 0)
            any = AssignHelix(parent, line) || any;
        else if (line.rfind("SHEET", 0) == 0)
            any = AssignSheet(parent, line) || any;
        else if (line.rfind("TURN", 0) == 0)
            any = AssignTurn(parent, line) || any;
    }
    // Freed before the passes after reading, which can reuse the memory.
    m_aminoAcids.clear();
    // shrink_to_fit asks the vector to give back its capacity, which clear alone keeps.
    m_aminoAcids.shrink_to_fit();
    return any;
}

void ImportPDB::IndexAminoAcids(Object* parent)
{
    // Only the residues that the records name: a large file has thousands of others.
    std::vector<ResidueKey> named;
    for (const std::string& line : m_secondaryLines) {
        if (const auto range = SecondaryRange(line)) {
            named.push_back(range->first);
            named.push_back(range->second);
        }
    }
    // Sorted so each residue can be tested with binary_search; a key named twice stays twice,
    // which does not change the result.
    std::sort(named.begin(), named.end());
    m_aminoAcids.clear();
    for (const Chain* chain : ChainsOf(parent)) {
        const std::string chainLabel = chain->GetLabel();
        for (AminoAcid* residue : ChildrenOf<AminoAcid>(chain)) {
            // The residue's label must equal the name and number text that KeyAt builds, such as
            // "ALA12B", for the residue to be indexed.
            ResidueKey key(chainLabel, residue->GetLabel());
            if (std::binary_search(named.begin(), named.end(), key))
                m_aminoAcids.emplace_back(std::move(key), residue);
        }
    }
    // stable_sort keeps residues with equal keys, one per model's copy of the chain, in the order
    // the chains were walked, and equal_range in AminoAcidsOf needs this order by key.
    std::stable_sort(m_aminoAcids.begin(), m_aminoAcids.end(),
                     [](const AminoAcidEntry& a, const AminoAcidEntry& b) { return a.first < b.first; });
}

// The probe entry carries only the key and the comparison ignores the pointer, so the range covers
// every indexed residue with that chain label and residue label, for example one per model.
ImportPDB::AminoAcidRange ImportPDB::AminoAcidsOf(const ResidueKey& key) const
{
    return std::equal_range(m_aminoAcids.begin(), m_aminoAcids.end(), AminoAcidEntry(key, nullptr),
                            [](const AminoAcidEntry& a, const AminoAcidEntry& b) { return a.first < b.first; });
}

// The parent is not used: residues come from the index, so these work only between IndexAminoAcids
// and the clearing of m_aminoAcids in ProcessSecondary.
bool ImportPDB::AssignHelix(Object*, std::string_view line)
{
    const auto range = SecondaryRange(line);
    return range && AssignRange(range->first, range->second, AminoAcid::Helix);
}

bool ImportPDB::AssignSheet(Object*, std::string_view line)
{
    const auto range = SecondaryRange(line);
    return range && AssignRange(range->first, range->second, AminoAcid::Sheet);
}

bool ImportPDB::AssignTurn(Object*, std::string_view line)
{
    const auto range = SecondaryRange(line);
    return range && AssignRange(range->first, range->second, AminoAcid::Turn);
}

// For each copy of the start residue, the end is the first copy of the end residue in the same
// chain; every amino acid whose child index lies between the two, inclusive, takes the structure,
// and other children in between are passed over. When the end stands before the start, the loop
// does not run and nothing is set.
bool ImportPDB::AssignRange(const ResidueKey& start, const ResidueKey& end, int structure)
{
    const auto [startsBegin, startsEnd] = AminoAcidsOf(start);
    const auto [endsBegin, endsEnd] = AminoAcidsOf(end);
    bool assigned = false;
    // Each model's copy of the range, both ends in one chain.
    for (auto starting = startsBegin; starting != startsEnd; ++starting) {
        AminoAcid* first = starting->second;
        Object* chain = static_cast<Object*>(first->GetParent());
        const auto last = std::find_if(
            endsBegin, endsEnd, [&](const AminoAcidEntry& entry) { return entry.second->GetParent() == chain; });
        // A start whose chain holds no copy of the end residue is skipped, so a range never spans
        // two chains.
        if (last == endsEnd)
            continue;
        const int from = first->GetIndex();
        const int to = last->second->GetIndex();
        for (int i = from; i <= to; ++i) {
            Object* child = static_cast<Object*>(chain->GetChild(i));
            if (child != nullptr && child->IsA(AminoAcid::classType)) {
                static_cast<AminoAcid*>(child)->SetEnvironment(static_cast<AminoAcid::SecondaryStructure>(structure));
                assigned = true;
            }
        }
        // The chain is flagged only for a non-empty range in an amino acid chain and only when
        // secondary structure reading is on; the residues themselves are set either way.
        if (from <= to && chain->IsA(AminoAcidChain::classType) && GetReadSecondaryStructure())
            static_cast<AminoAcidChain*>(chain)->SetHasSecondaryStructure(true);
    }
    return assigned;
}

// The chain identifier is column 12; up to thirteen residue names follow, four columns apart, from
// column 20, and the first blank name ends the list. Only the chain part of the key is set, and
// entries keep file order, which ProcessSeqRes depends on.
void ImportPDB::ParseSeqresRecord(std::string_view line)
{
    const std::string chain = ChainLabel(Column(line, 11));
    for (size_t start = 19; start < line.size() && start < 19 + 13 * 4; start += 4) {
        std::string name = Field(line, start, 3);
        if (name.empty())
            break;
        ResidueEntry entry;
        entry.name = std::move(name);
        entry.key.first = chain;
        m_seqresEntries.push_back(std::move(entry));
    }
}

// Only the first molecule is filled. For each chain, the residues read are matched in order
// against the SEQRES names from the current position; names passed over become gap residues just
// before the matching residue, and names left after the last match are added at the end.
void ImportPDB::ProcessSeqRes(Object* parent)
{
    Molecule* molecule = FirstMolecule(parent);
    if (molecule == nullptr)
        return;
    std::map<std::string, std::vector<std::string>> listed;
    for (const ResidueEntry& entry : m_seqresEntries)
        listed[entry.key.first].push_back(entry.name);
    // The position is kept per chain label, so a second chain with the same label goes on where
    // the first stopped in the shared list.
    std::map<std::string, size_t> next;

    for (int c = 0; c < molecule->GetNumChildren(); ++c) {
        Object* chainObject = static_cast<Object*>(molecule->GetChild(c));
        if (chainObject == nullptr || !chainObject->IsA(Chain::classType))
            continue;
        const auto names = listed.find(chainObject->GetLabel());
        if (names == listed.end())
            continue;
        size_t& position = next[chainObject->GetLabel()];
        std::vector<Residue*> residues;
        for (int i = 0; i < chainObject->GetNumChildren(); ++i) {
            Object* child = static_cast<Object*>(chainObject->GetChild(i));
            if (child != nullptr && child->IsA(Residue::classType))
                residues.push_back(static_cast<Residue*>(child));
        }
        // Creates the names from position up to upTo, numbered from firstNumber on; with an index
        // each is inserted there and the index moves on, so several gap residues keep list order
        // before the residue that follows them; with -1 they stay where CreateResidue put them.
        const auto addMissing = [&](size_t upTo, int firstNumber, int index) {
            for (size_t k = position; k < upTo; ++k) {
                const std::string& name = names->second[k];
                const int number = firstNumber + static_cast<int>(k - position);
                Residue* gap = CreateResidue(chainObject, name, name + std::to_string(number), number);
                if (index >= 0)
                    gap->SetParentAt(chainObject, index++);
            }
            position = std::max(position, upTo);
        };
        std::optional<int> previousNumber;
        for (Residue* residue : residues) {
            const std::string name = PdbFields::SplitResidueLabel(residue->GetLabel(), residue->GetID()).first;
            // Clamped so a position past the list end yields an empty search instead of an
            // iterator beyond the end.
            const auto match = std::find(names->second.begin() + static_cast<long>(std::min(position, names->second.size())),
                                         names->second.end(), name);
            // A residue that SEQRES does not list (a ligand) takes no entry.
            if (match == names->second.end())
                continue;
            const size_t found = static_cast<size_t>(match - names->second.begin());
            const int gapSize = static_cast<int>(found - position);
            // Example: list ALA GLY SER THR, residues GLY5 and THR8. GLY is found at 1 with gap 1
            // and no previous number, so ALA4 goes before GLY5; THR is found at 3 with gap 1 and
            // SER takes 5+1 = 6. Once a residue matched, gap numbers follow it, not the next
            // residue's number.
            const int firstNumber = previousNumber ? *previousNumber + 1 : residue->GetID() - gapSize;
            addMissing(found, firstNumber, residue->GetIndex());
            position = found + 1;
            previousNumber = residue->GetID();
        }
        // Names after the last match are numbered on from the last matched residue, or from 1 when
        // none matched.
        addMissing(names->second.size(), previousNumber ? *previousNumber + 1 : 1, -1);
    }
}

// The chain list is taken before any change, so deleting a retyped chain does not disturb the
// loop. An amino acid chain with at least two nucleic acids becomes a nucleic acid chain; another
// chain with at least two amino acids becomes an amino acid chain; a chain of neither type with at
// least two nucleic acids becomes a nucleic acid chain.
void ImportPDB::ProcessChains(Object* parent)
{
    for (Chain* chain : ChainsOf(parent)) {
        Chain* retyped = nullptr;
        if (chain->IsA(AminoAcidChain::classType)) {
            if (CountChildren(chain, NucleicAcid::classType) >= 2)
                retyped = new NucleicAcidChain(nullptr);
        } else if (CountChildren(chain, AminoAcid::classType) >= 2) {
            retyped = new AminoAcidChain(nullptr);
        } else if (!chain->IsA(NucleicAcidChain::classType) && CountChildren(chain, NucleicAcid::classType) >= 2) {
            // A strand that starts with a nucleotide no template names (DI).
            retyped = new NucleicAcidChain(nullptr);
        }
        if (retyped == nullptr)
            continue;
        // The new chain takes the old one's place and label before the children move, so the chain
        // order in the molecule is unchanged; the old chain is deleted only once emptied.
        retyped->SetParentAt(chain->GetParent(), chain->GetIndex());
        retyped->SetLabel(chain->GetLabel());
        ReparentTheChildren(chain, retyped);
        delete chain;
    }
    // A molecule without a protein chain has no protein sequence to show.
    for (Molecule* molecule : ChildrenOf<Molecule>(parent)) {
        const std::vector<ProteinSequence*> sequences = ChildrenOf<ProteinSequence>(molecule);
        // Only the first protein sequence of such a molecule is deleted.
        if (molecule->GetNumChildren(AminoAcidChain::classType) == 0 && !sequences.empty())
            delete sequences.front();
        // Empty groups, such as a record group none of whose residues were found, are deleted here
        // too.
        for (NamedCollection* group : ChildrenOf<NamedCollection>(molecule))
            if (group->GetSize() == 0)
                delete group;
    }
}

void ImportPDB::ReparentTheChildren(Chain* from, Chain* to)
{
    from->MoveChildren(to);
}

// Reads at most one entry per chain column, each starting step columns after the one before;
// within an entry the words are taken in turn: the atom name when withAtom, the residue name, the
// chain letter when its one-based column is not blank, then the number. The first entry past the
// line end or lacking a word ends the reading, keeping those before it.
void ImportPDB::ParseResidueEntries(std::string_view line, size_t start, size_t step,
                                    const std::vector<size_t>& chainColumns, bool withAtom,
                                    std::vector<ResidueEntry>& entries)
{
    for (size_t i = 0; i < chainColumns.size(); ++i) {
        const size_t from = start + i * step;
        if (from >= line.size())
            return;
        std::string_view rest = line.substr(from);
        ResidueEntry entry;
        if (withAtom)
            entry.atomName = std::string(ScanWord(rest, 4));
        entry.name = std::string(ScanWord(rest, 4));
        const char chain = Column(line, chainColumns[i] - 1);
        if (chain != ' ')
            ScanWord(rest, 1);
        const std::string number(ScanWord(rest, 6));
        if (entry.name.empty() || number.empty() || (withAtom && entry.atomName.empty()))
            return;
        // The key has KeyAt's form: the chain label, then the name joined to the number text, for
        // example ("A", "CYS22").
        entry.key = {ChainLabel(chain), entry.name + number};
        entries.push_back(std::move(entry));
    }
}

void ImportPDB::ParseSiteRecord(std::string_view line)
{
    std::vector<ResidueEntry> entries;
    // Up to five residues, eleven columns apart; the site name is read from column 11 on and tags
    // every entry of the line.
    ParseResidueEntries(line, 18, 11, {23, 34, 45, 56, 67}, false, entries);
    std::string_view nameField = line.substr(std::min<size_t>(10, line.size()));
    const std::string site(ScanWord(nameField, 8));
    for (ResidueEntry& entry : entries) {
        entry.site = site;
        m_siteEntries.push_back(std::move(entry));
    }
}

void ImportPDB::ParseSSBondRecord(std::string_view line)
{
    ParseResidueEntries(line, 11, 14, {16, 30}, false, m_ssbondEntries);
}

void ImportPDB::ParseCISPEPRecord(std::string_view line)
{
    ParseResidueEntries(line, 11, 14, {16, 30}, false, m_cispepEntries);
}

void ImportPDB::ParseSLTBRGRecord(std::string_view line)
{
    ParseResidueEntries(line, 12, 30, {22, 52}, true, m_saltBridgeEntries);
}

void ImportPDB::ParseHYDBNDRecord(std::string_view line)
{
    // When column 30 or 31 is blank the line is read as two entries; otherwise a third is read 16
    // columns after the second.
    const bool two = Column(line, 29) == ' ' || Column(line, 30) == ' ';
    ParseResidueEntries(line, 12, 16, two ? std::vector<size_t>{22, 38} : std::vector<size_t>{22, 38, 54}, true,
                        m_hydrogenBondEntries);
}

// Chains are searched in walk order; the first chain with the right label holding a residue found
// by the key's second part wins, and null is returned when none does.
Residue* ImportPDB::FindResidue(Object* parent, const ResidueEntry& entry) const
{
    for (Chain* chain : ChainsOf(parent)) {
        if (chain->GetLabel() != entry.key.first)
            continue;
        if (Object* residue = chain->FindChild(entry.key.second, Residue::classType))
            return static_cast<Residue*>(residue);
    }
    return nullptr;
}

// The group is made on the first molecule once there is any entry, even if none resolves; an entry
// with an atom name adds that atom of the residue, otherwise the residue itself, and one that
// finds nothing is skipped.
void ImportPDB::MakeGroup(Object* parent, const std::string& name, const std::vector<ResidueEntry>& entries)
{
    Molecule* molecule = FirstMolecule(parent);
    if (entries.empty() || molecule == nullptr)
        return;
    auto* group = new NamedCollection(molecule, name);
    for (const ResidueEntry& entry : entries) {
        Residue* residue = FindResidue(parent, entry);
        if (residue == nullptr)
            continue;
        if (entry.atomName.empty())
            group->Add(residue);
        else if (Object* atom = residue->FindChild(entry.atomName, Atom3d::classType))
            group->Add(atom);
    }
}

// A new group starts whenever the site name differs from the previous entry's, so a site whose
// entries are not consecutive ends in two groups of the same name.
void ImportPDB::ProcessActiveSite(Object* parent)
{
    Molecule* molecule = FirstMolecule(parent);
    if (molecule == nullptr)
        return;
    NamedCollection* group = nullptr;
    std::string previous = "???";
    for (const ResidueEntry& entry : m_siteEntries) {
        if (group == nullptr || entry.site != previous)
            group = new NamedCollection(molecule, "Active Site " + entry.site);
        previous = entry.site;
        if (Residue* residue = FindResidue(parent, entry))
            group->Add(residue);
    }
}

void ImportPDB::ProcessSSBonds(Object* parent)
{
    MakeGroup(parent, "Disulfide Residues", m_ssbondEntries);
}

void ImportPDB::ProcessCisPeptides(Object* parent)
{
    MakeGroup(parent, "Cis-peptide Residues", m_cispepEntries);
}

void ImportPDB::ProcessSaltBridges(Object* parent)
{
    MakeGroup(parent, "Salt Bridge Atoms", m_saltBridgeEntries);
}

void ImportPDB::ProcessHydbnds(Object* parent)
{
    MakeGroup(parent, "Hydrogen Bond Atoms", m_hydrogenBondEntries);
}

} // namespace Orlun_MolecularDataModel
