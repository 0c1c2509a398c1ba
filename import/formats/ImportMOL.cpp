#include "import/formats/ImportMOL.h"

#include "chemistry/RingPerception.h"
#include "datamodel/graphics/AnnotationProperty.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/molecule/Head.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/RGroup.h"
#include "datamodel/molecule/Tail.h"
#include "datamodel/monitors/AngleFeature.h"
#include "datamodel/monitors/CentroidFeature.h"
#include "datamodel/monitors/DihedralFeature.h"
#include "datamodel/monitors/DistanceFeature.h"
#include "datamodel/monitors/ExclusionFeature.h"
#include "datamodel/monitors/LineFeature.h"
#include "datamodel/monitors/LocationFeature.h"
#include "datamodel/monitors/NormalFeature.h"
#include "datamodel/monitors/PlaneFeature.h"
#include "datamodel/monitors/PlaneMonitor.h"
#include "datamodel/monitors/PointOffsetFeature.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryBond.h"
#include "datamodel/objects/DataStorage.h"
#include "datamodel/objects/OrdCollection.h"
#include "import/formats/CTextArchiveParser.h"
#include "import/formats/PlainDecimal.h"
#include "platform/CException.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace Orlun_MolecularDataModel {

namespace {

// Record lines are read up to 1023 characters, feature lines up to 254; the
// rest of a longer line comes back as the next line. Titles and data values
// are read whole.
constexpr int recordLineSize = 1024;
constexpr int featureLineSize = 255;
// The radius of every location read: the record holds none.
constexpr float defaultLocationRadius = 1.5f;
// The most entries of an atom-list line.
constexpr int maxListEntries = 5;

constexpr std::string_view recordEnd = "$$$$";
// Where the program line gives the dimension code, "2D" or "3D".
constexpr size_t dimensionColumn = 20;

constexpr char atomError[] = "Unrecognizable MDL Mol file format (Atom).";
constexpr char bondError[] = "Unrecognizable MDL Mol file format (Bond).";
constexpr char atomIndexError[] = "Unrecognizable MDL Mol (atom index).";
constexpr char atomListError[] = "Unrecognizable MDL Mol File format (atom lists).";
constexpr char chargeError[] = "Unrecognizable MDL Mol file format (CHG).";
constexpr char chargePairError[] = "Unrecognizable MDL Mol file format (CHG2).";
constexpr char featureCountError[] = "Unrecognizable MDL Mol file format (nFeatures).";
constexpr char featureError[] = "Unrecognizable MDL Mol file format (Features).";
constexpr char countsError[] = "Unrecognizable MDL Mol file format (Counts).";
constexpr char v3000Error[] = "V3000 records are not read.";

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Runs for every field of every line: a walk of two pointers.
std::string_view Trim(std::string_view text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && IsSpace(*begin))
        ++begin;
    while (end != begin && IsSpace(end[-1]))
        --end;
    return std::string_view(begin, static_cast<size_t>(end - begin));
}

// The columns [start, start + width) of a line, trimmed; empty past its end.
std::string_view Column(std::string_view line, size_t start, size_t width)
{
    return start < line.size() ? Trim(line.substr(start, width)) : std::string_view();
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The few digits of most whole numbers of a record, with an optional "-";
// nullopt for any other form, left to the full parse.
std::optional<int> ReadShortInteger(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    // Nine digits always fit.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int number = 0;
    for (const char c : text) {
        const auto digit = static_cast<unsigned char>(c - '0');
        if (digit > 9)
            return std::nullopt;
        number = number * 10 + digit;
    }
    return negative ? -number : number;
}

// A number in the "C" locale of a field already trimmed (a column or a word),
// a leading "+" allowed; a real must be finite ("nan" and "inf" are no
// coordinates).
template <typename Number>
bool ParseNumber(std::string_view text, Number& value)
{
    // from_chars takes no "+"; after one, no sign may follow.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return false;
    }
    if constexpr (std::is_same_v<Number, double>) {
        if (const std::optional<double> plain = ReadPlainDecimal(text)) {
            value = *plain;
            return true;
        }
    } else if constexpr (std::is_same_v<Number, int>) {
        if (const std::optional<int> plain = ReadShortInteger(text)) {
            value = *plain;
            return true;
        }
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    if constexpr (std::is_floating_point_v<Number>)
        return std::isfinite(value);
    return true;
}

bool ParseInteger(std::string_view text, int& value)
{
    return ParseNumber(text, value);
}

bool ParseReal(std::string_view text, double& value)
{
    return ParseNumber(text, value);
}

// A column that may be blank or past the end of the line: then 0.
bool ParseOptional(std::string_view line, size_t start, size_t width, int& value)
{
    const std::string_view field = Column(line, start, width);
    value = 0;
    return field.empty() || ParseInteger(field, value);
}

bool IsBlankLine(std::string_view line)
{
    return Trim(line).empty();
}

// A line that starts an SD data item: it begins with ">" and names the item
// between "<" and ">".
bool IsDataHeader(std::string_view line)
{
    return line.starts_with('>') && line.find('<') != std::string_view::npos;
}

// The bond type of an MDL bond type; the query types 5 to 8 and unknown types
// read as single bonds.
Bond::BondType BondTypeOf(int mdlType)
{
    switch (mdlType) {
    case 2:
        return Bond::Double;
    case 3:
        return Bond::Triple;
    case 4:
        return Bond::Aromatic;
    default:
        return Bond::Single;
    }
}

bool IsQueryBondType(int mdlType)
{
    return mdlType >= 5 && mdlType <= 8;
}

// The wedge of an MDL bond stereo code, or none for the codes that set none.
bool WedgeOf(int stereo, Bond::WedgeType& wedge)
{
    switch (stereo) {
    case 1:
        wedge = Bond::SolidWedge;
        return true;
    case 6:
        wedge = Bond::HashedWedge;
        return true;
    case 3:
    case 4:
        wedge = Bond::EitherWedge;
        return true;
    default:
        return false;
    }
}

void SetIntegerCharge(Atom* atom, int charge)
{
    if (charge != 0)
        atom->SetFormalCharge(charge, 1);
    else if (atom->GetFormalCharge().GetNumerator() != 0)
        atom->SetFormalCharge(0, 0);
}

// The numbers of one feature record line, in the columns the writer gives
// them: identifiers three wide from column 6, then the reals ten wide.
struct FeatureLayout {
    int kind;
    int ids;
    int reals;
    const char* error;
};

constexpr FeatureLayout featureLayouts[] = {
    {-1, 2, 1, "Unrecognizable MDL Mol file format (Point Offset)."},
    {-2, 2, 1, "Unrecognizable MDL Mol file format (Point Offset)."},
    {-3, 2, 1, "Unrecognizable MDL Mol file format (Point Offset)."},
    {-4, 1, 1, "Unrecognizable MDL Mol file format (Line)."},
    {-5, 1, 1, "Unrecognizable MDL Mol file format (Plane)."},
    {-7, 1, 0, "Unrecognizable MDL Mol file format (Centroid)."},
    {-8, 2, 0, "Unrecognizable MDL Mol file format (Normal)."},
    {-9, 2, 2, "Unrecognizable MDL Mol file format (Distance)."},
    {-12, 3, 2, "Unrecognizable MDL Mol file format (Angle)."},
    {-15, 4, 2, "Unrecognizable MDL Mol file format (Dihedral)."},
    {-16, 3, 1, "Unrecognizable MDL Mol file format (Exclusion)."},
    {-17, 1, 0, "Unrecognizable MDL Mol file format (Location)."},
};

const FeatureLayout* FindFeatureLayout(int kind)
{
    for (const FeatureLayout& layout : featureLayouts)
        if (layout.kind == kind)
            return &layout;
    return nullptr;
}

// The kinds whose first line gives a count of identifiers listed on a second
// line; the other kinds have one line whose identifiers must all name objects.
bool HasIdentifierList(int kind)
{
    return kind == -4 || kind == -5 || kind == -7 || kind == -16 || kind == -17;
}

} // namespace

// The reading of one record. Every line of a block is expected: a "$$$$" line
// or the end of the data inside a block fails the record, and ends it.
class ImportMOL::RecordReader {
public:
    RecordReader(ImportMOL& handler, CTextArchiveParser& parser) : m_handler(handler), m_parser(parser) {}

    // False with GetFailure() set when the record cannot be read (the
    // molecule is then deleted), and with it empty when the data ended before
    // the record began.
    bool Read(Object* parent);

    const std::string& GetTitle() const { return m_title; }
    const std::string& GetFailure() const { return m_failure; }

private:
    // stated3D tells whether the program line gives the dimension code "3D".
    bool ReadHeader(int& atomCount, int& bondCount, int& listCount, bool& stated3D);
    bool ReadAtoms(int atomCount);
    bool ReadBonds(int bondCount);
    bool ReadAtomLists(int listCount);
    bool ReadProperties();
    bool ReadAtomListProperty(std::string_view line);
    bool ReadChargeProperty(std::string_view line);
    bool ReadFeatures(std::string_view line);
    bool ReadPointOffset(int kind, const std::string& label);
    // Any other kind of feature record, built under the molecule.
    bool ReadFeature(int kind, const std::string& label);
    // Labels and numbers a feature read: on after the atoms and those before it.
    void AddFeature(Geometric* feature, const std::string& label);
    // Reads the value of the data item whose header is line; a header of the
    // next item met on the way is left in m_pendingLine.
    void ReadDataItem(std::string_view line);
    void Finish();
    // The in-ring flags written back, and aromatic bonds outside rings made
    // partial double.
    void MarkRingsAndDelocalisedBonds();

    // The next line of a block, at most size-1 characters; false, with the
    // record ended, at a "$$$$" line or the end of the data.
    bool NextLine(std::string& line, int size);
    bool Fail(const char* message);
    Atom3d* MakeAtom(std::string_view symbol, int ordinal);
    // The atom of a number of the atom block, or null.
    Atom3d* FindAtom(int number) const;
    // The object of a feature record's number: an atom, or a feature read
    // before (null for a feature left out).
    Geometric* FindObject(int number) const;
    // An atom list: the first list met for an atom gives it a query atom and
    // the list's first element. No element, no list.
    void ListAtom(int number, const std::vector<const Element*>& elements, bool exclude);

    ImportMOL& m_handler;
    CTextArchiveParser& m_parser;
    std::string m_title;
    std::string m_failure;
    Molecule* m_molecule = nullptr;
    std::vector<Atom3d*> m_atoms;
    // The atom-atom mapping numbers, by place in the atom block.
    std::vector<int> m_mapping;
    bool m_mapped = false;
    std::vector<bool> m_listed;
    bool m_chargesReplaced = false;
    // The features read, which number on after the atoms.
    std::vector<Geometric*> m_features;
    std::string m_pendingLine;
    bool m_hasPendingLine = false;
    bool m_hasAromaticBond = false;
};

bool ImportMOL::RecordReader::Read(Object* parent)
{
    if (!m_parser.ReadString(m_title)) {
        m_handler.m_endOfData = true;
        return false;
    }
    if (m_title == recordEnd) {
        // An empty record between two separators.
        m_handler.m_endOfRecord = true;
        return true;
    }
    int atomCount = 0;
    int bondCount = 0;
    int listCount = 0;
    bool stated3D = false;
    if (!ReadHeader(atomCount, bondCount, listCount, stated3D))
        return false;
    m_molecule = new Molecule(parent);
    m_molecule->SetLabel(m_title);
    if (stated3D)
        m_handler.m_stated3D.push_back(m_molecule->GetOID());
    if (!ReadAtoms(atomCount) || !ReadBonds(bondCount) || !ReadAtomLists(listCount) || !ReadProperties())
        return false;
    Finish();
    return true;
}

bool ImportMOL::RecordReader::ReadHeader(int& atomCount, int& bondCount, int& listCount, bool& stated3D)
{
    // The program line, with its dimension code, the comment and the counts
    // line.
    std::string lines[3];
    bool blank = IsBlankLine(m_title);
    for (std::string& line : lines) {
        if (!NextLine(line, recordLineSize)) {
            // Blank lines after the last record are no record.
            if (blank && line != recordEnd) {
                m_handler.m_endOfData = true;
                return false;
            }
            return Fail(countsError);
        }
        blank = blank && IsBlankLine(line);
    }
    stated3D = Column(lines[0], dimensionColumn, 2) == "3D";
    const std::string_view counts = lines[2];
    if (counts.find("V3000") != std::string_view::npos)
        return Fail(v3000Error);
    const auto count = [&](size_t start, int& value) { return ParseOptional(counts, start, 3, value) && value >= 0; };
    if (!count(0, atomCount) || !count(3, bondCount) || !count(6, listCount))
        return Fail(countsError);
    return true;
}

bool ImportMOL::RecordReader::ReadAtoms(int atomCount)
{
    m_atoms.reserve(static_cast<size_t>(atomCount));
    m_mapping.reserve(static_cast<size_t>(atomCount));
    std::string line;
    for (int ordinal = 1; ordinal <= atomCount; ++ordinal) {
        if (!NextLine(line, recordLineSize))
            return Fail(atomError);
        // The V2000 columns: x, y, z ten wide from 0, the symbol in 31-33, the
        // charge code in 36-38, the parity in 39-41, the mapping in 60-62.
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        const std::string_view symbol = Column(line, 31, 3);
        int chargeCode = 0;
        int parity = 0;
        int mapping = 0;
        if (!ParseReal(Column(line, 0, 10), x) || !ParseReal(Column(line, 10, 10), y) ||
            !ParseReal(Column(line, 20, 10), z) || symbol.empty() || !ParseOptional(line, 36, 3, chargeCode) ||
            !ParseOptional(line, 39, 3, parity) || !ParseOptional(line, 60, 3, mapping))
            return Fail(atomError);
        Atom3d* atom = MakeAtom(symbol, ordinal);
        if (chargeCode != 0)
            m_handler.InterpretChargeAndSet(atom, chargeCode);
        if (parity == 3)
            atom->SetChiralityExt(Atom::MarkQuestion);
        atom->SetXYZ(Point3d(x, y, z));
        atom->SetID(ordinal);
        m_atoms.push_back(atom);
        m_mapping.push_back(mapping);
        m_mapped = m_mapped || mapping > 0;
    }
    m_listed.assign(m_atoms.size(), false);
    return true;
}

Atom3d* ImportMOL::RecordReader::MakeAtom(std::string_view symbol, int ordinal)
{
    const char first = Upper(symbol[0]);
    const char second = symbol.size() > 1 ? Upper(symbol[1]) : '\0';
    if (first == 'J' && second == '1')
        return new Tail(m_molecule);
    if (first == 'J' && second == '2')
        return new Head(m_molecule);
    if (first == 'R' && !IsLetter(second))
        return new RGroup(m_molecule);
    const std::string text(symbol);
    auto* atom = new Atom3d(m_molecule, text.c_str());
    atom->SetLabel(text + std::to_string(ordinal));
    return atom;
}

bool ImportMOL::RecordReader::ReadBonds(int bondCount)
{
    std::string line;
    for (int i = 0; i < bondCount; ++i) {
        if (!NextLine(line, recordLineSize))
            return Fail(bondError);
        int number1 = 0;
        int number2 = 0;
        int type = 0;
        int stereo = 0;
        if (!ParseOptional(line, 0, 3, number1) || !ParseOptional(line, 3, 3, number2) ||
            !ParseInteger(Column(line, 6, 3), type) || !ParseOptional(line, 9, 3, stereo))
            return Fail(bondError);
        if (number1 <= 0 || number2 <= 0)
            continue;
        if (number1 > static_cast<int>(m_atoms.size()) || number2 > static_cast<int>(m_atoms.size()))
            return Fail(atomIndexError);
        // Null for a bond of an atom to itself: the line is skipped.
        Bond* bond = FindAtom(number1)->MakeBond(FindAtom(number2), BondTypeOf(type));
        if (bond == nullptr)
            continue;
        m_hasAromaticBond = m_hasAromaticBond || bond->GetType() == Bond::Aromatic;
        // A bond given twice gets one query.
        if (IsQueryBondType(type) && bond->GetNumChildren(QueryBond::classType) == 0)
            m_handler.MakeQueryBond(bond, type);
        Bond::WedgeType wedge = Bond::NoWedge;
        if (WedgeOf(stereo, wedge))
            bond->SetWedge(wedge);
    }
    return true;
}

Atom3d* ImportMOL::RecordReader::FindAtom(int number) const
{
    return number >= 1 && number <= static_cast<int>(m_atoms.size()) ? m_atoms[static_cast<size_t>(number - 1)]
                                                                     : nullptr;
}

Geometric* ImportMOL::RecordReader::FindObject(int number) const
{
    if (number >= 1 && number <= static_cast<int>(m_atoms.size()))
        return FindAtom(number);
    const int feature = number - static_cast<int>(m_atoms.size());
    return feature >= 1 && feature <= static_cast<int>(m_features.size())
               ? m_features[static_cast<size_t>(feature - 1)]
               : nullptr;
}

void ImportMOL::RecordReader::ListAtom(int number, const std::vector<const Element*>& elements, bool exclude)
{
    Atom3d* atom = FindAtom(number);
    if (atom == nullptr || elements.empty() || m_listed[static_cast<size_t>(number - 1)])
        return;
    m_listed[static_cast<size_t>(number - 1)] = true;
    atom->SetElement(elements.front()->GetType());
    atom->SetColor(elements.front()->GetColor());
    auto* query = new QueryAtom(atom, exclude ? QueryOp::Exclude : QueryOp::Or);
    std::string list;
    for (const Element* element : elements)
        list += element->GetSymbol() + " ";
    query->SetList(list);
}

namespace {

// The NOT flag of an atom list: "T" in either case excludes the elements.
bool IsExcludeFlag(std::string_view flag)
{
    return !flag.empty() && Upper(flag.front()) == 'T';
}

} // namespace

bool ImportMOL::RecordReader::ReadAtomLists(int listCount)
{
    ElementFactory* elements = ElementFactory::GetElementFactory();
    std::string line;
    for (int i = 0; i < listCount; ++i) {
        if (!NextLine(line, recordLineSize))
            return Fail(atomListError);
        // Atom number, NOT flag and entry count as words; the entries are
        // atomic numbers four wide from column 10.
        std::string_view words = line;
        const std::string_view number = ScanWord(words, line.size());
        const std::string_view notFlag = ScanWord(words, line.size());
        const std::string_view entries = ScanWord(words, line.size());
        int atomNumber = 0;
        int entryCount = 0;
        if (notFlag.empty() || !ParseInteger(number, atomNumber) || !ParseInteger(entries, entryCount))
            return Fail(atomListError);
        // Entries that name no element are passed over.
        std::vector<const Element*> listed;
        for (int j = 0; j < std::min(entryCount, maxListEntries); ++j) {
            const std::string_view field = Column(line, 10 + 4 * static_cast<size_t>(j), 4);
            if (field.empty())
                break;
            int atomicNumber = 0;
            if (!ParseInteger(field, atomicNumber))
                return Fail(atomListError);
            const Element* element = atomicNumber > 0 ? elements->FindElementByAtomicNumber(atomicNumber) : nullptr;
            if (element != nullptr && element->GetType() != 0)
                listed.push_back(element);
        }
        ListAtom(atomNumber, listed, IsExcludeFlag(notFlag));
    }
    return true;
}

bool ImportMOL::RecordReader::ReadProperties()
{
    std::string line;
    while (!m_handler.m_endOfRecord) {
        if (m_hasPendingLine) {
            line = std::move(m_pendingLine);
            m_hasPendingLine = false;
        } else if (!m_parser.ReadString(line, recordLineSize) || line == recordEnd) {
            m_handler.m_endOfRecord = true;
            break;
        }
        bool read = true;
        if (line.starts_with("M  ALS"))
            read = ReadAtomListProperty(line);
        else if (line.starts_with("M  CHG"))
            read = ReadChargeProperty(line);
        else if (line.starts_with("M  $3D"))
            read = ReadFeatures(line);
        else if (line.starts_with('>'))
            ReadDataItem(line);
        if (!read)
            return false;
        // Any other line ("M  END", other properties, alias lines) says
        // nothing that is read.
    }
    return true;
}

bool ImportMOL::RecordReader::ReadAtomListProperty(std::string_view line)
{
    // After "M  ALS": atom number, entry count and NOT flag as words; entry j
    // is an element symbol starting at column 15 + 4j.
    std::string_view words = line.substr(6);
    const std::string_view number = ScanWord(words, line.size());
    const std::string_view entries = ScanWord(words, line.size());
    const std::string_view notFlag = ScanWord(words, line.size());
    int atomNumber = 0;
    int entryCount = 0;
    if (notFlag.empty() || !ParseInteger(number, atomNumber) || !ParseInteger(entries, entryCount))
        return Fail(atomListError);
    // Entry j is a symbol in the four columns from 15 + 4j; entries that
    // name no element are passed over.
    ElementFactory* elements = ElementFactory::GetElementFactory();
    std::vector<const Element*> listed;
    for (size_t start = 15; start < line.size() && (start - 15) / 4 < static_cast<size_t>(std::max(entryCount, 0));
         start += 4) {
        std::string_view field = line.substr(start, 4);
        const std::string_view symbol = ScanWord(field, 4);
        if (symbol.empty())
            break;
        const Element* element = elements->FindElement(std::string(symbol));
        if (element->GetType() != 0)
            listed.push_back(element);
    }
    ListAtom(atomNumber, listed, IsExcludeFlag(notFlag));
    return true;
}

bool ImportMOL::RecordReader::ReadChargeProperty(std::string_view line)
{
    std::string_view words = line.substr(6);
    int pairCount = 0;
    if (!ParseInteger(ScanWord(words, line.size()), pairCount) || pairCount < 0)
        return Fail(chargeError);
    // The V2000 rule: the charge lines replace every charge of the atom block.
    if (!m_chargesReplaced) {
        for (Atom3d* atom : m_atoms)
            SetIntegerCharge(atom, 0);
        m_chargesReplaced = true;
    }
    // Pair j starts at column 9 + 8j; pairs past the end of the line are absent.
    for (size_t start = 9; start < line.size() && (start - 9) / 8 < static_cast<size_t>(pairCount); start += 8) {
        std::string_view pair = line.substr(start);
        const std::string_view number = ScanWord(pair, line.size());
        if (number.empty())
            break;
        int atomNumber = 0;
        int charge = 0;
        if (!ParseInteger(number, atomNumber) || !ParseInteger(ScanWord(pair, line.size()), charge))
            return Fail(chargePairError);
        if (Atom3d* atom = FindAtom(atomNumber))
            SetIntegerCharge(atom, charge);
    }
    return true;
}

bool ImportMOL::RecordReader::ReadFeatures(std::string_view line)
{
    std::string_view words = line.substr(6);
    int recordCount = 0;
    if (!ParseInteger(ScanWord(words, line.size()), recordCount))
        return Fail(featureCountError);
    // Each record head is one of the next recordCount lines; other lines
    // among them are passed over.
    std::string head;
    for (int i = 0; i < recordCount; ++i) {
        if (!NextLine(head, recordLineSize))
            return Fail(featureError);
        if (!head.starts_with("M  $3D"))
            continue;
        std::string_view fields = std::string_view(head).substr(6);
        int kind = 0;
        if (!ParseInteger(ScanWord(fields, head.size()), kind))
            return Fail(featureError);
        // The colour code is not read back; the label is one word.
        ScanWord(fields, head.size());
        const std::string label(ScanWord(fields, head.size()));
        if (kind == -1 || kind == -2 || kind == -3) {
            if (!ReadPointOffset(kind, label))
                return false;
            continue;
        }
        if (!ReadFeature(kind, label))
            return false;
    }
    return true;
}

bool ImportMOL::RecordReader::ReadPointOffset(int kind, const std::string& label)
{
    const FeatureLayout* layout = FindFeatureLayout(kind);
    std::string line;
    if (!NextLine(line, featureLineSize))
        return Fail(layout->error);
    int a = 0;
    int b = 0;
    double offset = 0.0;
    if (!ParseInteger(Column(line, 6, 3), a) || !ParseInteger(Column(line, 9, 3), b) ||
        !ParseReal(Column(line, 12, 10), offset) || std::fabs(offset) > std::numeric_limits<float>::max())
        return Fail(layout->error);
    const int numObjects = static_cast<int>(m_atoms.size() + m_features.size());
    if (a < 1 || a > numObjects || b < 1 || b > numObjects)
        return Fail(featureError);
    Geometric* from = FindObject(a);
    Geometric* to = FindObject(b);
    // Kind -3 is written for an absolute offset along a normal.
    PointOffsetFeature* feature = kind == -2
                                      ? m_handler.MakePointOffsetPercent(m_molecule, from, to, static_cast<float>(offset))
                                      : m_handler.MakePointOffset(m_molecule, from, to, static_cast<float>(offset));
    AddFeature(feature, label);
    return true;
}

void ImportMOL::RecordReader::AddFeature(Geometric* feature, const std::string& label)
{
    feature->SetLabel(label);
    feature->SetID(static_cast<int>(m_atoms.size() + m_features.size()) + 1);
    m_features.push_back(feature);
}

bool ImportMOL::RecordReader::ReadFeature(int kind, const std::string& label)
{
    const FeatureLayout* layout = FindFeatureLayout(kind);
    if (layout == nullptr)
        return Fail(featureError);
    std::string line;
    if (!NextLine(line, featureLineSize))
        return Fail(layout->error);
    int ids[4] = {0, 0, 0, 0};
    for (int i = 0; i < layout->ids; ++i)
        if (!ParseInteger(Column(line, 6 + 3 * static_cast<size_t>(i), 3), ids[i]))
            return Fail(layout->error);
    const size_t realsStart = 6 + 3 * static_cast<size_t>(layout->ids);
    float reals[2] = {0.0f, 0.0f};
    for (int i = 0; i < layout->reals; ++i) {
        double value = 0.0;
        if (!ParseReal(Column(line, realsStart + 10 * static_cast<size_t>(i), 10), value) ||
            std::fabs(value) > std::numeric_limits<float>::max())
            return Fail(layout->error);
        reals[i] = static_cast<float>(value);
    }

    Geometric* feature = nullptr;
    if (!HasIdentifierList(kind)) {
        // Every identifier must name an object.
        Geometric* objects[4] = {nullptr, nullptr, nullptr, nullptr};
        for (int i = 0; i < layout->ids; ++i)
            if ((objects[i] = FindObject(ids[i])) == nullptr)
                return Fail(featureError);
        if (kind == -8) {
            // The normal's point, then its plane.
            if (!objects[1]->IsA(PlaneMonitor::classType) || objects[0]->IsA(PlaneMonitor::classType))
                return Fail(layout->error);
            feature = m_handler.MakeNormal(m_molecule, objects[0], static_cast<PlaneMonitor*>(objects[1]));
        } else if (kind == -9) {
            feature = m_handler.MakeDistance(m_molecule, objects[0], objects[1], reals[0], reals[1]);
        } else if (kind == -12) {
            feature = m_handler.MakeAngle(m_molecule, objects[0], objects[1], objects[2], reals[0], reals[1]);
        } else {
            feature = m_handler.MakeDihedral(m_molecule, objects[0], objects[1], objects[2], objects[3], reals[0],
                                             reals[1]);
        }
        AddFeature(feature, label);
        return true;
    }

    // The count of the list (the third number of an exclusion record), and
    // the list itself; identifiers that name nothing are passed over.
    const int listCount = kind == -16 ? ids[2] : ids[0];
    if (!NextLine(line, featureLineSize))
        return Fail(layout->error);
    OrdCollection objects;
    for (int i = 0; i < listCount && 6 + 3 * static_cast<size_t>(i) < line.size(); ++i) {
        int id = 0;
        if (ParseInteger(Column(line, 6 + 3 * static_cast<size_t>(i), 3), id) && FindObject(id) != nullptr)
            objects.Add(FindObject(id));
    }
    switch (kind) {
    case -4:
        feature = m_handler.MakeLine(m_molecule, objects);
        break;
    case -5:
        feature = m_handler.MakePlane(m_molecule, objects);
        break;
    case -7:
        feature = m_handler.MakeCentroid(m_molecule, objects);
        break;
    case -16:
        if (!(reals[0] > 0.0f))
            return Fail(layout->error);
        feature = m_handler.MakeExclusion(m_molecule, objects, reals[0]);
        break;
    default: {
        // The location sits on the object of the last identifier of its count.
        const size_t lastColumn = 6 + 3 * static_cast<size_t>(std::max(listCount - 1, 0));
        int id = 0;
        if (listCount <= 0 || !ParseInteger(Column(line, lastColumn, 3), id) || FindObject(id) == nullptr)
            return Fail(featureError);
        feature = m_handler.MakeLocation(m_molecule, FindObject(id));
        break;
    }
    }
    AddFeature(feature, label);
    return true;
}

void ImportMOL::RecordReader::ReadDataItem(std::string_view line)
{
    const size_t open = line.find('<');
    const size_t close = line.rfind('>');
    if (open == std::string_view::npos || close == 1)
        return;
    const std::string name(close > open ? line.substr(open + 1, close - open - 1) : std::string_view());
    // The value runs to an empty line or the end of the record; its lines are
    // joined by the two characters backslash and n.
    std::string value;
    std::string valueLine;
    bool firstLine = true;
    for (;;) {
        if (!m_parser.ReadString(valueLine) || valueLine == recordEnd) {
            m_handler.m_endOfRecord = true;
            break;
        }
        if (valueLine.empty())
            break;
        if (IsDataHeader(valueLine)) {
            m_pendingLine = std::move(valueLine);
            m_hasPendingLine = true;
            break;
        }
        if (!firstLine)
            value += "\\n";
        value += valueLine;
        firstLine = false;
    }
    value.erase(value.begin(), std::find_if_not(value.begin(), value.end(), IsSpace));
    // A value under no name could not be asked for.
    if (value.empty() || name.empty())
        return;
    if (Object::EqualsNoCase(name, "name") || Object::EqualsNoCase(name, "molname"))
        m_molecule->SetLabel(value);
    else
        m_molecule->SetProperty(name, value.c_str(), DataStorage::Readable | DataStorage::Writable);
}

void ImportMOL::RecordReader::Finish()
{
    if (m_mapped) {
        for (size_t i = 0; i < m_atoms.size(); ++i)
            m_atoms[i]->SetID(m_mapping[i]);
    }
    // The in-ring flags, without aromaticity; an aromatic bond outside any
    // ring is a delocalised one. Within a whole import the pass after reading
    // sets the same flags again: then they are needed here only to tell
    // those bonds.
    if (!m_handler.m_ringsPerceivedLater || m_hasAromaticBond)
        MarkRingsAndDelocalisedBonds();
    if (m_atoms.empty()) {
        delete m_molecule;
        m_molecule = nullptr;
    }
}

void ImportMOL::RecordReader::MarkRingsAndDelocalisedBonds()
{
    RingPerception rings;
    rings.SetApplyTo(m_molecule);
    rings.SetApplyPerception(true);
    rings.Perceive();
    for (int i = 0; i < m_molecule->GetNumChildren(); ++i) {
        Object* child = m_molecule->GetChild(i);
        if (!child->IsA(Bond::classType))
            continue;
        auto* bond = static_cast<Bond*>(child);
        if (bond->GetType() == Bond::Aromatic && !bond->IsInRing())
            bond->SetType(Bond::PartialDouble);
    }
}

bool ImportMOL::RecordReader::NextLine(std::string& line, int size)
{
    if (!m_parser.ReadString(line, size) || line == recordEnd) {
        m_handler.m_endOfRecord = true;
        return false;
    }
    return true;
}

bool ImportMOL::RecordReader::Fail(const char* message)
{
    m_failure = message;
    delete m_molecule;
    m_molecule = nullptr;
    return false;
}

Importer* ImportMOL::Copy() const
{
    return new ImportMOL(*this);
}

bool ImportMOL::IsFileType(const std::string& type) const
{
    return type == "mol" || type == "mdl" || type == "sd" || type == "sdf";
}

std::string ImportMOL::GetFileType() const
{
    return "mol";
}

std::string ImportMOL::GetFilterString() const
{
    return "MDL MOL Files (*.mol,*.sdf,*.sd,*.mdl) |*.mol;*.sdf;*.sd;*.mdl|";
}

void ImportMOL::AppendFileTypeFilter(std::vector<std::string>& types) const
{
    for (const char* type : {"mol", "mdl", "sd", "sdf"})
        types.emplace_back(type);
}

bool ImportMOL::Test(CArchive& ar)
{
    CTextArchiveParser parser(ar);
    std::string line;
    try {
        if (!parser.ReadString(line, recordLineSize) || !parser.ReadString(line, recordLineSize))
            return false;
    } catch (const CException&) {
        return false;
    }
    return line.find("2D") == dimensionColumn || line.find("3D") == dimensionColumn;
}

bool ImportMOL::Import(CArchive& ar, Object* parent)
{
    if (parent == nullptr)
        return false;
    const int firstNew = parent->GetNumChildren();
    const auto dropNew = [&] {
        while (parent->GetNumChildren() > firstNew)
            delete parent->GetChild(parent->GetNumChildren() - 1);
    };
    std::string messages;
    const auto addMessage = [&messages](const std::string& text) { messages += (messages.empty() ? "" : "\n") + text; };
    int records = 0;
    int read = 0;
    m_endOfRecord = false;
    m_endOfData = false;
    m_stated3D.clear();
    // PostProcess perceives every molecule's rings; a direct ImportMol call
    // still gets its flags from the reader.
    struct ReadingWholeFile {
        bool& flag;
        explicit ReadingWholeFile(bool& on) : flag(on) { flag = true; }
        ~ReadingWholeFile() { flag = false; }
    } readingWholeFile(m_ringsPerceivedLater);
    try {
        CTextArchiveParser parser(ar);
        for (;;) {
            SetErrorMessage("");
            const int childrenBefore = parent->GetNumChildren();
            const bool imported = ImportNextMolecule(parser, parent);
            if (m_endOfData)
                break;
            ++records;
            std::string name = "Record " + std::to_string(records);
            const std::string title(Trim(m_recordTitle));
            if (!title.empty())
                name += " (\"" + title + "\")";
            // Empty records and records without atoms read cleanly but
            // leave no molecule: they do not count as read.
            if (imported && parent->GetNumChildren() > childrenBefore)
                ++read;
            if (!imported)
                addMessage(name + " skipped: " + GetErrorMessage());
            else if (!GetErrorMessage().empty())
                addMessage(name + ": " + GetErrorMessage());
        }
    } catch (const CException& e) {
        // A damaged text: nothing read from it is kept.
        dropNew();
        SetErrorMessage(e.GetMessage());
        return false;
    } catch (const std::exception& e) {
        dropNew();
        SetErrorMessage(e.what());
        return false;
    }
    if (read == 0) {
        dropNew();
        SetErrorMessage(messages.empty() ? "End of file reached." : messages);
        return false;
    }
    SetErrorMessage(messages);
    PostProcess(parent);
    m_stated3D.clear();
    return true;
}

bool ImportMOL::IsReadFlat(const Molecule& molecule) const
{
    return Importer::IsReadFlat(molecule) &&
           std::find(m_stated3D.begin(), m_stated3D.end(), molecule.GetOID()) == m_stated3D.end();
}

bool ImportMOL::ImportNextMolecule(CTextArchiveParser& parser, Object* parent)
{
    const bool imported = ImportMol(parser, parent);
    if (m_endOfRecord) {
        m_endOfRecord = false;
        return imported;
    }
    std::string line;
    while (parser.ReadString(line, recordLineSize) && line != recordEnd) {
    }
    return imported;
}

bool ImportMOL::ImportMol(CTextArchiveParser& parser, Object* parent)
{
    m_endOfRecord = false;
    RecordReader reader(*this, parser);
    const bool read = reader.Read(parent);
    m_recordTitle = reader.GetTitle();
    SetErrorMessage(read ? std::string() : reader.GetFailure());
    return read;
}

QueryBond* ImportMOL::MakeQueryBond(Bond* bond, int type)
{
    auto* query = new QueryBond(bond);
    switch (type) {
    case 5:
        query->SetList("Single Double");
        break;
    case 6:
        query->SetList("Single Aromatic");
        break;
    case 7:
        query->SetList("Double Aromatic");
        break;
    default:
        query->SetList("Any");
        break;
    }
    return query;
}

PointOffsetFeature* ImportMOL::MakePointOffset(Object* parent, Geometric* a, Geometric* b, float offset)
{
    return new PointOffsetFeature(parent, a, b, offset, false);
}

PointOffsetFeature* ImportMOL::MakePointOffsetPercent(Object* parent, Geometric* a, Geometric* b, float offset)
{
    return new PointOffsetFeature(parent, a, b, offset, true);
}

void ImportMOL::InterpretChargeAndSet(Atom* atom, int code)
{
    if ((code >= 1 && code <= 3) || (code >= 5 && code <= 7))
        atom->SetFormalCharge(4 - code, 1);
}

LineFeature* ImportMOL::MakeLine(Object* parent, const OrdCollection& objects)
{
    return new LineFeature(parent, objects);
}

PlaneFeature* ImportMOL::MakePlane(Object* parent, const OrdCollection& objects)
{
    return new PlaneFeature(parent, objects);
}

CentroidFeature* ImportMOL::MakeCentroid(Object* parent, const OrdCollection& objects)
{
    return new CentroidFeature(parent, objects);
}

NormalFeature* ImportMOL::MakeNormal(Object* parent, Geometric* point, PlaneMonitor* plane)
{
    OrdCollection objects;
    objects.Add(plane);
    objects.Add(point);
    return new NormalFeature(parent, objects);
}

namespace {

// The range shown beside the feature, where the feature puts it.
template <typename Feature>
Feature* WithRangeLabel(Feature* feature)
{
    if (AnnotationProperty* label = AnnotationProperty::Create(feature, "Range", false))
        label->SetUpdatePosition(false);
    return feature;
}

} // namespace

DistanceFeature* ImportMOL::MakeDistance(Object* parent, Geometric* a, Geometric* b, float lower, float upper)
{
    return WithRangeLabel(new DistanceFeature(parent, a, b, lower, upper));
}

AngleFeature* ImportMOL::MakeAngle(Object* parent, Geometric* a, Geometric* b, Geometric* c, float lower,
                                   float upper)
{
    return WithRangeLabel(new AngleFeature(parent, a, b, c, lower, upper));
}

DihedralFeature* ImportMOL::MakeDihedral(Object* parent, Geometric* a, Geometric* b, Geometric* c, Geometric* d,
                                         float lower, float upper)
{
    OrdCollection objects;
    for (Geometric* object : {a, b, c, d})
        objects.Add(object);
    return WithRangeLabel(new DihedralFeature(parent, objects, lower, upper));
}

ExclusionFeature* ImportMOL::MakeExclusion(Object* parent, const OrdCollection& objects, float radius)
{
    return new ExclusionFeature(parent, objects, radius);
}

LocationFeature* ImportMOL::MakeLocation(Object* parent, Geometric* object)
{
    return new LocationFeature(parent, object, defaultLocationRadius, false);
}

} // namespace Orlun_MolecularDataModel
