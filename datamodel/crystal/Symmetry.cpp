/*
 * Keeps one space-group setting: the table number, the short, full and Schoenflies names,
 * qualifier and choice, lattice and centring types, a changed flag, and SymmetryOp pointers that
 * it owns and deletes in ClearSymmetryOps. A load runs from LoadSpaceGroup through a SymTableEntry
 * to LoadTableEntry, which takes the names and qualifier and then calls LoadOperators to turn each
 * generated operator into a new SymmetryOp. Serialize reads the object form in one pass.
 * GetSetObjectProperties writes and reads keyed properties, gathering operators in m_storedOps
 * until PostProcess moves them into m_ops. During reads, an operator's m_owned flag stops two
 * symmetries from taking the same operator.
 */
#include "datamodel/crystal/Symmetry.h"

#include "datamodel/crystal/Cell.h"
#include "datamodel/crystal/SpaceGroupTable.h"
#include "datamodel/crystal/SymTableEntry.h"
#include "datamodel/crystal/SymmetryOp.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/PropertyStorageString.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <sstream>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Symmetry, Base)

namespace {

// Each name's position is its SymQualifier value, since indices are cast to and from that enum, so
// the order must follow the enum.
const char* const qualifierNames[] = {"Origin-1", "Origin-2",  "A-Unique",    "B-Unique",
                                      "C-Unique", "Hexagonal", "Rhombohedral"};
constexpr int qualifierCount = 7;

// Property names written and matched on read; a key that matches none of these falls through to
// Base.
const char cellKey[] = "Symmetry Cell";
const char tableNumberKey[] = "Symmetry Table Number";
const char qualifierKey[] = "Symmetry Qualifier";
const char choiceKey[] = "Symmetry Choice";
const char latticeKey[] = "Symmetry Lattice Method";
const char centerKey[] = "Symmetry Center Method";
const char changedKey[] = "Symmetry Symmetry Changed";
const char namesKey[] = "Symmetry Array";
const char opsKey[] = "Symmetry Ops";

// Splits on white space; blank text gives no words.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// "%d": the number a text starts with (after blanks), if it starts with one.
bool ReadNumber(const std::string& text, int& number)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const long value = NumberText::ToLong(start, &end);
    if (end == start)
        return false;
    number = value < -1000000 || value > 1000000 ? 0 : static_cast<int>(value);
    return true;
}

// A stored index outside 0..6 reads as Origin1 rather than as an enum value with no name.
Symmetry::SymQualifier QualifierFromIndex(int32_t index)
{
    return index >= 0 && index < qualifierCount ? static_cast<Symmetry::SymQualifier>(index) : Symmetry::Origin1;
}

} // namespace

Symmetry::Symmetry() = default;

// Only the setting data is copied; the new object's operator list starts empty.
Symmetry::Symmetry(const Symmetry& other) : Base(other)
{
    CopyStaticData(other);
}

// Assignment also deep-copies the operators, which the copy constructor leaves out.
Symmetry& Symmetry::operator=(const Symmetry& other)
{
    if (this != &other) {
        CopyStaticData(other);
        CopyOperatorData(other);
    }
    return *this;
}

Symmetry::~Symmetry()
{
    // Deletes every owned operator.
    ClearSymmetryOps();
}

int Symmetry::GetTableNumber() const
{
    return m_tableNumber;
}

void Symmetry::SetName(const std::string& name)
{
    SetSymmetryName(ShortName, name);
}

std::string Symmetry::GetName() const
{
    return GetSymmetryName(ShortName);
}

void Symmetry::SetLongName(const std::string& name)
{
    SetSymmetryName(LongName, name);
}

std::string Symmetry::GetLongName() const
{
    return GetSymmetryName(LongName);
}

void Symmetry::SetAltName(const std::string& name)
{
    SetSymmetryName(AltName, name);
}

std::string Symmetry::GetAltName() const
{
    return GetSymmetryName(AltName);
}

void Symmetry::GetAllSymmetryNames(std::string* const names) const
{
    // names must point to at least three strings, filled in m_names order.
    for (int i = 0; i < 3; ++i)
        names[i] = m_names[i];
}

void Symmetry::SetLatticeType(LatticeType type)
{
    m_latticeType = type;
}

Symmetry::LatticeType Symmetry::GetLatticeType() const
{
    return m_latticeType;
}

void Symmetry::SetCenterType(SymCenterType type)
{
    m_centerType = type;
}

Symmetry::SymCenterType Symmetry::GetCenterType() const
{
    return m_centerType;
}

std::string Symmetry::QualifierString(bool withChoice) const
{
    const char* name = qualifierNames[QualifierFromIndex(m_qualifier)];
    // With choice, qualifier B-Unique and choice 2 give "B-Unique Choice: 2", the form that
    // LoadSpaceGroup's setting text reads back.
    return withChoice ? NumberText::Format("%s Choice: %d", name, m_choice) : std::string(name);
}

int Symmetry::GetNumSymmetryOps() const
{
    return static_cast<int>(m_ops.size());
}

bool Symmetry::LoadSpaceGroup(const std::string& group, const std::string& setting)
{
    const std::vector<std::string> groupWords = Words(group);
    if (groupWords.empty())
        return false;
    // "%*s %*s %d": "B-Unique Choice: 2" names qualifier and choice.
    const std::vector<std::string> settingWords = Words(setting);
    std::string qualifier;
    int choice = 0;
    int third = 0;
    // A third word that is a number makes the first word the qualifier and the number the choice:
    // "B-Unique Choice: 2" gives B-Unique and 2. Otherwise the whole setting text is the
    // qualifier, with choice 0.
    if (settingWords.size() >= 3 && ReadNumber(settingWords[2], third)) {
        choice = third;
        qualifier = settingWords[0];
    } else {
        qualifier = setting;
    }
    int number = 0;
    // The whole group text is read, so "14 P21/c" is looked up as 14. A number outside 1..230 is
    // refused here rather than mapped to 1.
    if (ReadNumber(group, number)) {
        if (number < 1 || number > SpaceGroupTable::groupCount)
            return false;
        SymTableEntry entry(number, qualifier.c_str(), choice);
        return LoadTableEntry(&entry);
    }
    // Only the first word is the symbol, and an unknown one returns false instead of loading row
    // 1.
    SymTableEntry entry(groupWords[0].c_str(), qualifier.c_str(), choice);
    return entry.IsNameFound() && LoadTableEntry(&entry);
}

bool Symmetry::LoadSpaceGroup(const char* const symbol, const char* const qualifier, int choice)
{
    const std::string text = symbol != nullptr ? symbol : "";
    const std::vector<std::string> words = Words(text);
    // Blank text loads P1 by name.
    if (words.empty())
        return LoadSpaceGroup("P1", qualifier, choice);
    int number = 0;
    if (ReadNumber(words[0], number))
        return LoadSpaceGroup(number, qualifier, 0);
    // The whole text goes to the name lookup and IsNameFound is not checked, so an unknown symbol
    // loads row 1 and returns true.
    SymTableEntry entry(text.c_str(), qualifier, choice);
    return LoadTableEntry(&entry);
}

bool Symmetry::LoadSpaceGroup(int number, const char* const qualifier, int choice)
{
    // A number outside 1..230 loads group 1, as the entry maps it.
    SymTableEntry entry(number, qualifier, choice);
    return LoadTableEntry(&entry);
}

bool Symmetry::LoadTableEntry(SymTableEntry* entry)
{
    // An entry with group 0 or without operators leaves the symmetry unchanged and gives false.
    if (entry == nullptr || entry->GetNumber() == 0 || entry->GetNumOperators() == 0)
        return false;
    m_tableNumber = entry->GetNumber();
    m_names[ShortName] = entry->GetShortSymbol();
    m_names[LongName] = entry->GetFullSymbol();
    m_names[AltName] = entry->GetSchoenflies();
    // EncodeQualifiers may set m_choice from the qualifier text, but the entry's choice assigned
    // next is the value that stays.
    EncodeQualifiers(entry->GetQualifier());
    m_choice = entry->GetChoice();
    LoadOperators(*entry);
    return true;
}

void Symmetry::LoadOperators(SymTableEntry& entry)
{
    // The old operators are deleted first. The entry's texts are moved out, which is why a
    // non-const entry is taken.
    ClearSymmetryOps();
    m_ops.reserve(entry.GetOperators().size());
    for (SpaceGroupTable::Operator& generated : entry.GetOperators()) {
        // The table's [R | t] acts on columns; the operator's matrix on rows.
        float transposed[16];
        // The table keeps the translation in column 3 of rows 0..2; after transposing, it lies in
        // elements 12 to 14.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                transposed[4 * j + i] = generated.matrix[4 * i + j];
        auto* op = new SymmetryOp;
        op->SetMatrix(transposed);
        op->m_text = std::move(generated.text);
        m_ops.push_back(op);
    }
}

void Symmetry::EncodeQualifiers(const std::string& text)
{
    // "%s %*s %d"
    const std::vector<std::string> words = Words(text);
    // The first word is matched exactly, case included; text that names no qualifier leaves
    // Origin1.
    m_qualifier = Origin1;
    if (!words.empty())
        for (int i = 0; i < qualifierCount; ++i)
            if (words[0] == qualifierNames[i])
                m_qualifier = static_cast<SymQualifier>(i);
    int choice = 0;
    // Only a choice above 1, read from a third word, replaces m_choice; otherwise the previous
    // choice stays.
    if (words.size() >= 3 && ReadNumber(words[2], choice) && choice > 1)
        m_choice = choice;
}

void Symmetry::AddSymmetryOp(SymmetryOp* op)
{
    // The list takes ownership, and ClearSymmetryOps deletes the pointer later. Null is ignored,
    // and m_changed is left as it was.
    if (op != nullptr)
        m_ops.push_back(op);
}

void Symmetry::RemoveSymmetryOp(int index)
{
    // An out-of-range index does nothing; a removal deletes the operator and marks the symmetry
    // changed.
    if (index < 0 || index >= GetNumSymmetryOps())
        return;
    delete m_ops[static_cast<size_t>(index)];
    m_ops.erase(m_ops.begin() + index);
    m_changed = true;
}

void Symmetry::ReplaceSymmetryOp(int index, SymmetryOp* op)
{
    // The stored operator takes a copy of *op by assignment, so the caller keeps op and the stored
    // pointer stays the same.
    if (index < 0 || index >= GetNumSymmetryOps() || op == nullptr)
        return;
    *m_ops[static_cast<size_t>(index)] = *op;
    m_changed = true;
}

void Symmetry::GetSymmetryOp(int, SymmetryOp*) const {}

SymmetryOp* Symmetry::GetSymmetryOp(int index) const
{
    // The pointer stays owned by this symmetry; null for a bad index.
    return index >= 0 && index < GetNumSymmetryOps() ? m_ops[static_cast<size_t>(index)] : nullptr;
}

void Symmetry::Print(std::ostream& os) const
{
    os << "Symmetry (table number " << m_tableNumber << ")" << std::endl;
    os << "Name: " << GetName() << std::endl;
    os << "Number of Elements: " << GetNumSymmetryOps() << std::endl;
    for (const SymmetryOp* op : m_ops)
        op->Print(os);
    os << std::string(20, '=') << std::endl;
}

std::string Symmetry::InfoText(bool) const
{
    // Each line ends in CR LF, passed through the "%s" after the value.
    return NumberText::Format("Table Name: %s %s", GetName().c_str(), "\r\n") +
           NumberText::Format("Shoenflies: %s %s", GetAltName().c_str(), "\r\n") +
           NumberText::Format("Number of Positions %d %s", GetNumSymmetryOps(), "\r\n");
}

std::string Symmetry::OperatorText() const
{
    std::string text;
    // Operators are numbered from 1, the number left-aligned in three columns.
    for (size_t i = 0; i < m_ops.size(); ++i)
        text += NumberText::Format("%-3d %s %s", static_cast<int>(i) + 1, m_ops[i]->GetOpName().c_str(), "\r\n");
    return text;
}

std::string Symmetry::GetSpacedName() const
{
    if (m_tableNumber < 1 || m_tableNumber > SpaceGroupTable::groupCount)
        return {};
    // Only the number, qualifier and choice are stored, so the row is found again from them. A
    // qualifier and choice that match no row give the default row's spaced symbol.
    const int row = SpaceGroupTable::FindRowByNumber(m_tableNumber, QualifierString(false).c_str(), m_choice);
    return SpaceGroupTable::rows[row].spacedSymbol;
}

int Symmetry::GetSymmetryIndex(std::vector<std::string>& lines, SymType type)
{
    const size_t before = lines.size();
    if (type == SpaceGroups) {
        // Each group is listed by its default row's short symbol. The result is the count
        // appended, 230 or 17, whatever lines held before.
        for (int n = 1; n <= SpaceGroupTable::groupCount; ++n)
            lines.push_back(NumberText::Format(
                "%-4d %s", n, SpaceGroupTable::rows[SpaceGroupTable::groups[n].defaultRow].shortSymbol));
    } else {
        for (int n = 1; n <= SpaceGroupTable::planeGroupCount; ++n)
            lines.push_back(NumberText::Format("%-2d %s", n, SpaceGroupTable::planeGroups[n - 1]));
    }
    return static_cast<int>(lines.size() - before);
}

int Symmetry::GetSymmetryQualifiers(const std::string& group, std::vector<std::string>& lines)
{
    const std::vector<std::string> words = Words(group);
    if (words.empty())
        return 0;
    int number = 0;
    int row = 0;
    // A number gives the group's default row; a name gives its first matching row, or row 1 when
    // it is unknown.
    if (ReadNumber(group, number)) {
        row = SpaceGroupTable::FindRowByNumber(number, "", 0);
    } else {
        row = SpaceGroupTable::FindRowByName(words[0].c_str(), "", 0);
        if (row == 0)
            row = 1;
    }
    const int found = SpaceGroupTable::rows[row].number;
    int count = 0;
    // Lists that row and each following row of the same group as "qualifier Choice: n", a form
    // that LoadSpaceGroup accepts as a setting.
    for (; row <= SpaceGroupTable::rowCount && SpaceGroupTable::rows[row].number == found; ++row, ++count)
        lines.push_back(NumberText::Format("%s Choice: %d", SpaceGroupTable::rows[row].qualifier,
                                           SpaceGroupTable::rows[row].choice));
    return count;
}

void Symmetry::ClearSymmetryOps()
{
    for (SymmetryOp* op : m_ops)
        delete op;
    m_ops.clear();
}

void Symmetry::CopyStaticData(const Symmetry& other)
{
    // Not the cell: a copy may outlive it.
    m_tableNumber = other.m_tableNumber;
    for (int i = 0; i < 3; ++i)
        m_names[i] = other.m_names[i];
    m_latticeType = other.m_latticeType;
    m_centerType = other.m_centerType;
    m_qualifier = other.m_qualifier;
    m_choice = other.m_choice;
    m_changed = other.m_changed;
}

void Symmetry::CopyOperatorData(const Symmetry& other)
{
    // All copies exist before this list is cleared and swapped in.
    std::vector<SymmetryOp*> copies;
    copies.reserve(other.m_ops.size());
    for (const SymmetryOp* op : other.m_ops)
        copies.push_back(new SymmetryOp(*op));
    ClearSymmetryOps();
    m_ops.swap(copies);
}

void Symmetry::SetSymmetryName(SymNameType type, const std::string& name)
{
    // The range check keeps any other enum value from indexing past the three names.
    if (type >= ShortName && type <= AltName)
        m_names[type] = name;
}

std::string Symmetry::GetSymmetryName(SymNameType type) const
{
    return type >= ShortName && type <= AltName ? m_names[type] : std::string();
}

void Symmetry::GetSymmetryName(SymNameType type, std::string& name) const
{
    name = GetSymmetryName(type);
}

// ---- Persistence

void Symmetry::Serialize(CArchive& ar)
{
    // The object form is read, never written.
    if (ar.IsStoring())
        return;
    // Fields are read in file order: base, cell, six integers, three names, then the operator
    // count and references.
    Base::Serialize(ar);
    ar.ReadObject(&Cell::runtimeClass); // the cell sets itself when it takes the symmetry
    int32_t number = 0;
    int32_t qualifier = 0;
    int32_t choice = 0;
    int32_t lattice = 0;
    int32_t center = 0;
    int32_t changed = 0;
    ar >> number >> qualifier >> choice >> lattice >> center >> changed;
    std::string names[3];
    for (std::string& name : names)
        ar >> name;
    const uint32_t count = ar.ReadCount();
    ar.EnsureBytesLeft(count, 2); // every reference takes at least its 16-bit tag
    std::vector<SymmetryOp*> ops;
    try {
        for (uint32_t i = 0; i < count; ++i) {
            auto* op = static_cast<SymmetryOp*>(ar.ReadObject(&SymmetryOp::runtimeClass));
            // A null reference, an operator that another symmetry already owns, or one listed
            // twice fails the whole read.
            if (op == nullptr || op->m_owned || std::find(ops.begin(), ops.end(), op) != ops.end())
                throw CArchiveException(CArchiveException::badIndex, ar.GetFileName());
            ops.push_back(op);
        }
    } catch (...) {
        // The operators read so far belong to no one yet.
        for (SymmetryOp* op : ops)
            delete op;
        throw;
    }
    // This class's members change only after every operator was read, so a failed read leaves its
    // setting and operators as they were.
    m_tableNumber = number;
    m_qualifier = QualifierFromIndex(qualifier);
    m_choice = choice;
    m_latticeType = static_cast<LatticeType>(lattice);
    m_centerType = static_cast<SymCenterType>(center);
    m_changed = changed != 0;
    for (int i = 0; i < 3; ++i)
        m_names[i] = names[i];
    ClearSymmetryOps();
    // Marking the operators owned makes a later read that names one of them again fail.
    for (SymmetryOp* op : ops)
        op->m_owned = true;
    m_ops.swap(ops);
}

void Symmetry::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                      Storage* storage)
{
    // Storing writes the base properties, then nine of its own in a fixed order: cell, table
    // number, qualifier, choice, lattice, centre, changed flag, the three names and the operators.
    if (mode == modeValue && ar.IsStoring()) {
        Base::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageObject cell(m_cell);
        Storage::WriteProperty(ar, index, cellKey, cell);
        Storage::WriteProperty(ar, index, tableNumberKey, Storage::IntStorage, m_tableNumber);
        Storage::WriteProperty(ar, index, qualifierKey, Storage::IntStorage, static_cast<int32_t>(m_qualifier));
        Storage::WriteProperty(ar, index, choiceKey, Storage::IntStorage, m_choice);
        Storage::WriteProperty(ar, index, latticeKey, Storage::IntStorage, static_cast<int32_t>(m_latticeType));
        Storage::WriteProperty(ar, index, centerKey, Storage::IntStorage, static_cast<int32_t>(m_centerType));
        Storage::WriteProperty(ar, index, changedKey, Storage::BoolStorage, m_changed);
        const int names = Storage::WriteArrayProperty(ar, index, namesKey, 3);
        for (const std::string& name : m_names) {
            PropertyStorageString value(name);
            Storage::WriteElement(ar, names, value);
        }
        const int ops = Storage::WriteArrayProperty(ar, index, opsKey, GetNumSymmetryOps());
        for (SymmetryOp* op : m_ops) {
            PropertyStorageObject value(op);
            Storage::WriteElement(ar, ops, value);
        }
        return;
    }
    if (mode == modeValue) {
        if (key == cellKey) {
            storage->GetObjectAs<Cell>(); // checked only: the cell sets itself
        } else if (key == tableNumberKey) {
            m_tableNumber = storage->GetNumber<int32_t>();
        } else if (key == qualifierKey) {
            m_qualifier = QualifierFromIndex(storage->GetNumber<int32_t>());
        } else if (key == choiceKey) {
            m_choice = storage->GetNumber<int32_t>();
        } else if (key == latticeKey) {
            m_latticeType = static_cast<LatticeType>(storage->GetNumber<int32_t>());
        } else if (key == centerKey) {
            m_centerType = static_cast<SymCenterType>(storage->GetNumber<int32_t>());
        } else if (key == changedKey) {
            m_changed = storage->GetNumber<bool>();
        } else if (key == namesKey) {
            // Each name arrives as one array element; indices outside 0..2 are ignored.
            if (index >= 0 && index < 3)
                m_names[index] = storage->GetText();
        } else if (key == opsKey) {
            // Read operators wait in m_storedOps until PostProcess takes them over once the whole
            // object is read.
            auto* op = storage->GetObjectAs<SymmetryOp>();
            if (op == nullptr)
                throw CArchiveException(CArchiveException::badIndex, ar.GetFileName());
            m_storedOps.push_back(op);
        } else {
            Base::GetSetObjectProperties(ar, mode, index, key, storage);
        }
        return;
    }
    Base::GetSetObjectProperties(ar, mode, index, key, storage);
    switch (mode) {
    case modeCount:
        // The nine properties written above are added to the base count.
        index += 9;
        break;
    case modeArraySize:
        if (key == opsKey)
            m_storedOps.clear(); // grows as the operators are read
        break;
    case modeAfter:
        // Loading ends by moving the stored operators into m_ops.
        if (ar.IsLoading())
            PostProcess(false);
        break;
    case modeDropLinks:
        // Every operator here came from the read, which deletes them.
        m_storedOps.clear();
        m_ops.clear();
        break;
    default:
        break;
    }
}

void Symmetry::PostProcess(bool storing)
{
    if (storing)
        return;
    // m_storedOps is swapped out first, so it is left empty, and the current operators are deleted
    // before the read ones are taken.
    std::vector<SymmetryOp*> stored;
    stored.swap(m_storedOps);
    ClearSymmetryOps();
    for (SymmetryOp* op : stored) {
        // An operator is owned by one symmetry.
        if (op->m_owned)
            throw CArchiveException(CArchiveException::badIndex);
        op->m_owned = true;
        m_ops.push_back(op);
    }
}

} // namespace Orlun_MolecularDataModel
