// The writing side of ImportMOL: records in the layout the reader reads back.

#include "import/formats/ImportMOL.h"

#include "core/Color.h"
#include "core/Point3d.h"
#include "datamodel/molecule/Atom.h"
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
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/monitors/PointOffsetFeature.h"
#include "datamodel/monitors/Query.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryBond.h"
#include "datamodel/objects/DescendentIterator.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <utility>

namespace Orlun_MolecularDataModel {

namespace {

// The most atoms and bonds of one record: the counts line gives them three digits.
constexpr size_t maxRecordObjects = 999;
// The most charges of one "M  CHG" line.
constexpr size_t chargesPerLine = 8;
// The most entries an atom list is written with.
constexpr int maxListEntries = 5;
// Data values are written in lines of at most this many characters.
constexpr size_t valuePieceLength = 200;
// The sine below which neighbour vectors count as in line, or in one plane.
constexpr double flatness = 1e-6;

// The writer's numbers live in the objects' scratch word while a record is written.
void SetNumber(Object* object, int number)
{
    object->SetTempData(reinterpret_cast<void*>(static_cast<intptr_t>(number)), false);
}

int GetNumber(const Object* object)
{
    return object != nullptr ? static_cast<int>(reinterpret_cast<intptr_t>(object->GetTempData())) : 0;
}

// The formal charge in whole units: numerator over denominator in integer
// division, the numerator alone over a denominator of 0.
int GetIntegerCharge(const Atom& atom)
{
    const Rational charge = atom.GetFormalCharge();
    return charge.GetDenominator() != 0 ? charge.GetNumerator() / charge.GetDenominator() : charge.GetNumerator();
}

// The text %10.4f gives a coordinate, or false when it would not fit the column.
bool FormatCoordinate(double value, std::string& text)
{
    text = NumberText::Format("%10.4f", value);
    return std::isfinite(value) && text.size() == 10;
}

// The atom-block symbol: three columns, "*" for the unknown element. A marker
// whose label is too long for the column is written by its kind.
std::string GetAtomSymbol(const Atom& atom)
{
    const std::string symbol = atom.GetElementSymbol();
    if (symbol == "?")
        return "*";
    if (symbol.size() <= 3)
        return symbol;
    if (atom.IsA(Tail::classType))
        return "J1";
    if (atom.IsA(Head::classType))
        return "J2";
    if (atom.IsA(RGroup::classType))
        return "R#";
    return "*";
}

// A label or title as one line.
std::string OneLine(std::string text)
{
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

// The query atom that gives an atom its list: the first one under it.
QueryAtom* FindQueryAtom(const Atom& atom)
{
    for (int i = 0; i < atom.GetNumChildren(); ++i)
        if (Object* child = atom.GetChild(i); child != nullptr && child->IsA(QueryAtom::classType))
            return static_cast<QueryAtom*>(child);
    return nullptr;
}

QueryBond* FindQueryBond(const Bond& bond)
{
    for (int i = 0; i < bond.GetNumChildren(); ++i)
        if (Object* child = bond.GetChild(i); child != nullptr && child->IsA(QueryBond::classType))
            return static_cast<QueryBond*>(child);
    return nullptr;
}

// An atom list as written: the atom's number, the NOT flag and the elements.
struct AtomList {
    int number;
    bool exclude;
    std::vector<const Element*> elements;
};

// Whether a value line would end the value, or the record, when read.
bool EndsValue(std::string_view line)
{
    return line.empty() || line == "$$$$" || (line.starts_with('>') && line.find('<') != std::string_view::npos);
}

// A data value as lines: cut at each backslash-n pair, the pair dropped,
// unless the line after it would end the value when read back ("$$$$", a
// data header; a pair at the start of a line stays, so no line is empty).
// Each line goes in pieces of at most 200 characters.
void AppendDataValue(std::string_view value, std::string& text)
{
    const auto appendLine = [&text](std::string_view line) {
        for (size_t start = 0; start < line.size(); start += valuePieceLength) {
            text += line.substr(start, valuePieceLength);
            text += '\n';
        }
    };
    // The line that would start at start: up to the next pair after its first character.
    const auto lineAt = [value](size_t start) {
        const size_t next = value.find("\\n", start + 1);
        return value.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
    };
    size_t lineStart = 0;
    for (size_t pair = value.find("\\n"); pair != std::string_view::npos; pair = value.find("\\n", pair + 1)) {
        if (pair == lineStart || EndsValue(lineAt(pair + 2)))
            continue;
        appendLine(value.substr(lineStart, pair - lineStart));
        lineStart = pair + 2;
    }
    appendLine(value.substr(lineStart));
}

} // namespace

bool ImportMOL::Export(CArchive& ar, Object* root)
{
    if (root == nullptr)
        return true;
    if (RefuseAtomsOutside(root, {Molecule::classType, Query::classType}))
        return false;
    // Query roots first, then the molecules outside them; each with atoms. A
    // molecule inside another is written with it, not twice.
    std::vector<Object*> molecules;
    DescendentIterator queries(root, Query::classType, false);
    for (Object* object = queries.GetNext(); object != nullptr; object = queries.GetNext())
        if (object->GetNumDescendents(Atom::classType) > 0)
            molecules.push_back(object);
    DescendentIterator walk(root, Molecule::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        if (object->GetNumDescendents(Atom::classType) > 0 && !object->HasAncestor(Query::classType) &&
            !object->HasAncestor(Molecule::classType))
            molecules.push_back(object);

    // The places of the records' objects among their parents' children, found
    // in one pass over each parent: a search per object would take a time
    // that grows with the square of their number.
    std::unordered_map<const Object*, int> places;
    for (const Object* molecule : molecules) {
        const Object* parent = molecule->GetParent();
        if (parent == nullptr || places.contains(molecule))
            continue;
        for (int i = 0; i < parent->GetNumChildren(); ++i)
            places[parent->GetChild(i)] = i + 1;
    }

    // Neighbours outside the record being written count 0.
    root->SetTempData(nullptr, true);
    std::string messages;
    std::string notes;
    int written = 0;
    const Object* last = nullptr;
    for (Object* molecule : molecules) {
        const std::string title = GetTitle(molecule, places[molecule]);
        std::string record;
        if (!FormatRecord(molecule, title, record, notes)) {
            messages += (messages.empty() ? "\"" : "\n\"") + title + "\" left out: " + GetErrorMessage();
            continue;
        }
        // Separators only between the records written.
        if (written > 0)
            ar.Write("$$$$\n", 5);
        ar.Write(record.data(), static_cast<unsigned>(record.size()));
        ++written;
        last = molecule;
    }
    ObjectProperty::Array properties;
    if (written > 1 || (last != nullptr && last->GetUserProperties(properties) > 0))
        ar.Write("$$$$", 4);
    SetErrorMessage(messages.empty() || notes.empty() ? messages + notes : messages + "\n" + notes);
    return messages.empty();
}

bool ImportMOL::ExportMol(CArchive& ar, Object* object, int)
{
    std::string record;
    std::string notes;
    if (!FormatRecord(object, GetTitle(object, object->GetIndex() + 1), record, notes))
        return false;
    SetErrorMessage(notes);
    ar.Write(record.data(), static_cast<unsigned>(record.size()));
    return true;
}

bool ImportMOL::FormatRecord(Object* object, const std::string& title, std::string& text, std::string& notes)
{
    std::vector<Atom*> atoms;
    std::vector<Bond*> bonds;
    std::vector<GeometryMonitor*> features;
    DescendentIterator walk(object, false);
    for (Object* member = walk.GetNext(); member != nullptr; member = walk.GetNext()) {
        if (member->IsA(Atom::classType))
            atoms.push_back(static_cast<Atom*>(member));
        else if (member->IsA(Bond::classType))
            bonds.push_back(static_cast<Bond*>(member));
        // Features without items (the points of the vector features among
        // them) are no candidates: a record cannot hold them.
        else if (member->IsA(GeometryMonitor::classType) && member->IsA(QueryFeature::classType) &&
                 !member->IsA(QueryBond::classType) && GetMDLFeature(static_cast<GeometryMonitor*>(member)) != 0 &&
                 static_cast<GeometryMonitor*>(member)->GetNumItemsMonitoring() > 0)
            features.push_back(static_cast<GeometryMonitor*>(member));
    }
    const auto addNote = [&notes](const std::string& note) { notes += (notes.empty() ? "" : "\n") + note; };
    if (atoms.size() > maxRecordObjects) {
        SetErrorMessage("Molecule has too many atoms for an MDL MOL file.");
        return false;
    }
    if (bonds.size() > maxRecordObjects) {
        SetErrorMessage("Molecule has too many bonds for an MDL MOL file.");
        return false;
    }

    object->SetTempData(nullptr, true);
    for (size_t i = 0; i < atoms.size(); ++i)
        SetNumber(atoms[i], static_cast<int>(i) + 1);

    // Lists of at most five entries, of elements only: a list of none ("Any")
    // leaves its atom a plain atom.
    std::vector<AtomList> lists;
    std::vector<bool> listed(atoms.size(), false);
    ElementFactory* elementTable = ElementFactory::GetElementFactory();
    for (size_t i = 0; i < atoms.size(); ++i) {
        const QueryAtom* query = FindQueryAtom(*atoms[i]);
        if (query == nullptr)
            continue;
        std::vector<std::string> entries;
        const int count = GetAtomListArray(query, entries);
        AtomList list{static_cast<int>(i) + 1, query->GetOp() == QueryOp::Exclude, {}};
        for (int j = 0; j < count; ++j)
            if (const Element* element = elementTable->FindElement(entries[static_cast<size_t>(j)]);
                element->GetType() != 0)
                list.elements.push_back(element);
        if (list.elements.empty()) {
            addNote("\"" + title + "\": the list \"" + OneLine(query->GetList()) + "\" of atom " +
                    std::to_string(i + 1) + " is not written.");
            continue;
        }
        listed[i] = true;
        lists.push_back(std::move(list));
    }

    const bool flat = object->IsA(Molecule::classType) && static_cast<const Molecule*>(object)->Is2D();
    text = title + "\n";
    text += NumberText::Format("  Tessalyne         %s                             0\n\n", flat ? "2D" : "3D");
    text += NumberText::Format("%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d999 V2000\n", static_cast<int>(atoms.size()),
                               static_cast<int>(bonds.size()), static_cast<int>(lists.size()), 0, 0, 0, 0, 0, 0, 0);

    std::vector<std::pair<int, int>> charges;
    std::string x;
    std::string y;
    std::string z;
    for (size_t i = 0; i < atoms.size(); ++i) {
        Atom* atom = atoms[i];
        const Point3d position = atom->GetXYZ();
        if (!FormatCoordinate(position.GetX(), x) || !FormatCoordinate(position.GetY(), y) ||
            !FormatCoordinate(position.GetZ(), z)) {
            object->SetTempData(nullptr, true);
            SetErrorMessage("Molecule has coordinates too large for an MDL MOL file.");
            return false;
        }
        const int id = atom->GetID();
        text += x + y + z +
                NumberText::Format(" %-3s 0%3d%3d  0  0  0  0  0  0%3d\n",
                                   listed[i] ? "L" : GetAtomSymbol(*atom).c_str(),
                                   InterpretChargeAndGet(atom), GetStereoParity(atom), id >= 1 && id <= 999 ? id : 0);
        if (const int charge = GetIntegerCharge(*atom); charge != 0)
            charges.emplace_back(GetNumber(atom), charge);
    }
    for (Bond* bond : bonds)
        text += NumberText::Format("%3d%3d%3d%3d  0  0\n", GetNumber(bond->GetAtom1()), GetNumber(bond->GetAtom2()),
                                   GetMDLBondOrder(bond), GetWedgeValue(bond->GetWedge()));
    for (const AtomList& list : lists) {
        text += NumberText::Format("%3d %1s    %1d", list.number, list.exclude ? "T" : "F",
                                   static_cast<int>(list.elements.size()));
        for (const Element* element : list.elements)
            text += NumberText::Format(" %3d", element->GetAtomicNumber());
        text += '\n';
    }
    // Every charge again in "M  CHG" lines: the atom block holds only -3 .. +3,
    // and readers take these lines over the atom block.
    for (size_t start = 0; start < charges.size(); start += chargesPerLine) {
        const size_t end = std::min(charges.size(), start + chargesPerLine);
        text += NumberText::Format("M  CHG%3d", static_cast<int>(end - start));
        for (size_t i = start; i < end; ++i)
            text += NumberText::Format(" %3d %3d", charges[i].first, charges[i].second);
        text += '\n';
    }
    for (const AtomList& list : lists) {
        text += NumberText::Format("M  ALS %3d%3d %1s ", list.number, static_cast<int>(list.elements.size()),
                                   list.exclude ? "T" : "F");
        for (const Element* element : list.elements)
            text += NumberText::Format("%-4s", element->GetSymbol().c_str());
        text += '\n';
    }
    text += FormatFeatures(features, static_cast<int>(atoms.size()), title, notes);
    text += "M  END\n";

    ObjectProperty::Array properties;
    object->GetUserProperties(properties);
    for (const ObjectProperty& property : properties) {
        const std::string value = property.GetStringValue();
        if (value.empty())
            continue;
        text += "> <" + property.GetName() + ">\n";
        AppendDataValue(value, text);
        text += '\n';
    }
    // Objects not written have no number.
    object->SetTempData(nullptr, true);
    return true;
}

std::string ImportMOL::FormatFeatures(const std::vector<GeometryMonitor*>& features, int numAtoms,
                                      const std::string& title, std::string& notes)
{
    // A feature may come before the features it refers to: walk again while
    // a pass writes one more.
    std::string records;
    int count = 0;
    int next = numAtoms + 1;
    std::vector<bool> written(features.size(), false);
    for (bool progress = true; progress;) {
        progress = false;
        for (size_t i = 0; i < features.size(); ++i) {
            GeometryMonitor* feature = features[i];
            std::string lines;
            const int kind = GetMDLFeature(feature);
            if (written[i] || !CanWriteFeature(feature) || !WriteFeature(lines, feature, kind))
                continue;
            const std::string label = OneLine(feature->GetLabel());
            const int color = GetMDLColor(feature->GetColor());
            records += label.empty() ? NumberText::Format("M  $3D%3d%3d \n", kind, color)
                                     : NumberText::Format("M  $3D%3d%3d %s\n", kind, color, label.c_str());
            records += lines;
            SetNumber(feature, next++);
            written[i] = true;
            ++count;
            progress = true;
        }
    }
    for (size_t i = 0; i < features.size(); ++i)
        if (!written[i])
            notes += (notes.empty() ? "\"" : "\n\"") + title + "\": the feature \"" +
                     OneLine(features[i]->GetLabel()) + "\" is not written: it refers to objects not written.";
    return count > 0 ? NumberText::Format("M  $3D%3d\n", count) + records : std::string();
}

std::string ImportMOL::GetTitle(const Object* object, int place)
{
    std::string title = object->GetLabel();
    // A title "$$$$" would read as the end of an empty record.
    if (title.empty() || title == "$$$$")
        return NumberText::Format("Molecule-%d", place);
    // The title is one line.
    std::replace_if(
        title.begin(), title.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return title;
}

int ImportMOL::InterpretChargeAndGet(Atom* atom)
{
    const int charge = GetIntegerCharge(*atom);
    return charge >= -3 && charge <= 3 && charge != 0 ? 4 - charge : 0;
}

int ImportMOL::GetMDLBondOrder(Bond* bond)
{
    if (bond == nullptr)
        return 0;
    if (const QueryBond* query = FindQueryBond(*bond)) {
        std::string list = query->GetList();
        std::transform(list.begin(), list.end(), list.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        const auto holds = [&list](const char* word) { return list.find(word) != std::string::npos; };
        if (holds("single") && holds("double"))
            return 5;
        if (holds("single") && holds("aromatic"))
            return 6;
        if (holds("double") && holds("aromatic"))
            return 7;
        return holds("any") ? 8 : 1;
    }
    switch (bond->GetType()) {
    case Bond::PartialDouble:
    case Bond::Aromatic:
        return 4;
    case Bond::Double:
        return 2;
    case Bond::Triple:
        return 3;
    default:
        return 1;
    }
}

int ImportMOL::GetNumValidQueryBonds(const Object* object)
{
    int count = 0;
    DescendentIterator walk(object, Bond::classType, false);
    for (Object* bond = walk.GetNext(); bond != nullptr; bond = walk.GetNext())
        if (GetMDLBondOrder(static_cast<Bond*>(bond)) > 4)
            ++count;
    return count;
}

int ImportMOL::GetMDLFeature(GeometryMonitor* monitor)
{
    if (monitor == nullptr)
        return 0;
    if (monitor->IsA(PointOffsetFeature::classType)) {
        const auto* offset = static_cast<const PointOffsetFeature*>(monitor);
        if (offset->GetIsPercent())
            return -2;
        return offset->HasNormal() ? -3 : -1;
    }
    const struct {
        unsigned classType;
        int kind;
    } kinds[] = {
        {LineFeature::classType, -4},      {PlaneFeature::classType, -5},     {PointFeature::classType, -7},
        {CentroidFeature::classType, -7},  {NormalFeature::classType, -8},    {DistanceFeature::classType, -9},
        {AngleFeature::classType, -12},    {DihedralFeature::classType, -15}, {ExclusionFeature::classType, -16},
        {LocationFeature::classType, -17},
    };
    for (const auto& entry : kinds)
        if (monitor->IsA(entry.classType))
            return entry.kind;
    return 0;
}

bool ImportMOL::CanWriteFeature(GeometryMonitor* monitor)
{
    // A feature without items (a free point or sphere) has nothing a record
    // can hold: it would read back at the origin.
    if (monitor->GetNumItemsMonitoring() == 0)
        return false;
    for (int i = 0; i < monitor->GetNumItemsMonitoring(); ++i)
        if (GetNumber(monitor->GetItem(i)) == 0)
            return false;
    return true;
}

namespace {

// The reader cuts feature lines after 254 characters: "M  $3D" and 82 numbers.
constexpr size_t maxListedItems = 82;

// "%10.4f" of each value; false when one is too wide for its column.
bool AppendReals(std::string& line, std::initializer_list<double> values)
{
    for (double value : values) {
        const std::string text = NumberText::Format("%10.4f", value);
        if (text.size() != 10)
            return false;
        line += text;
    }
    return true;
}

std::string ListLine(const std::vector<int>& items)
{
    std::string line = "M  $3D";
    for (int item : items)
        line += NumberText::Format("%3d", item);
    return line + "\n";
}

} // namespace

bool ImportMOL::WriteFeature(std::string& text, GeometryMonitor* monitor, int kind)
{
    std::vector<int> items;
    for (int i = 0; i < monitor->GetNumItemsMonitoring(); ++i)
        if (const int number = GetNumber(monitor->GetItem(i)); number != 0)
            items.push_back(number);
    const auto fixed = [&items](size_t count) { return items.size() == count; };
    std::string line = "M  $3D";
    switch (kind) {
    case -1:
    case -2:
    case -3:
        if (!fixed(2) || !AppendReals(line += NumberText::Format("%3d%3d", items[0], items[1]),
                                      {static_cast<const PointOffsetFeature*>(monitor)->GetOffset()}))
            return false;
        text += line + "\n";
        return true;
    case -4:
    case -5:
        if (items.size() > maxListedItems)
            return false;
        text += NumberText::Format("M  $3D%3d%10.4f\n", static_cast<int>(items.size()), 0.0) + ListLine(items);
        return true;
    case -7:
        if (items.size() > maxListedItems)
            return false;
        text += NumberText::Format("M  $3D%3d\n", static_cast<int>(items.size())) + ListLine(items);
        return true;
    case -8:
        if (!fixed(2))
            return false;
        text += NumberText::Format("M  $3D%3d%3d\n", items[1], items[0]);
        return true;
    case -9: {
        const auto* range = static_cast<const DistanceFeature*>(monitor);
        if (!fixed(2) || !AppendReals(line += NumberText::Format("%3d%3d", items[0], items[1]),
                                      {range->GetLower(), range->GetUpper()}))
            return false;
        text += line + "\n";
        return true;
    }
    case -12: {
        const auto* range = static_cast<const AngleFeature*>(monitor);
        if (!fixed(3) || !AppendReals(line += NumberText::Format("%3d%3d%3d", items[0], items[1], items[2]),
                                      {range->GetLower(), range->GetUpper()}))
            return false;
        text += line + "\n";
        return true;
    }
    case -15: {
        const auto* range = static_cast<const DihedralFeature*>(monitor);
        if (!fixed(4) ||
            !AppendReals(line += NumberText::Format("%3d%3d%3d%3d", items[0], items[1], items[2], items[3]),
                         {range->GetLower(), range->GetUpper()}))
            return false;
        text += line + "\n";
        return true;
    }
    case -16: {
        // The reader takes a positive radius only: one that is not, or that
        // four decimals write as 0, cannot be written.
        const double radius = static_cast<const ExclusionFeature*>(monitor)->GetRadius();
        if (items.empty() || items.size() > maxListedItems || !(radius >= 0.00005) ||
            !AppendReals(line += NumberText::Format("%3d%3d%3d", items[0], 0, 1), {radius}))
            return false;
        text += line + "\n" + ListLine(items);
        return true;
    }
    case -17:
        if (items.empty())
            return false;
        text += NumberText::Format("M  $3D%3d\nM  $3D%3d\n", static_cast<int>(items.size()), items[0]);
        return true;
    default:
        return false;
    }
}

int ImportMOL::GetAtomListArray(const QueryAtom* atom, std::vector<std::string>& entries)
{
    const std::string list = atom->GetList();
    entries.clear();
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find_first_of(" ,", start), list.size());
        if (end > start)
            entries.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return std::min(static_cast<int>(entries.size()), maxListEntries);
}

int ImportMOL::GetMDLColor(const Color& color)
{
    struct Code {
        unsigned char r, g, b;
        int code;
    };
    constexpr Code codes[] = {
        {0, 255, 0, 2},     {255, 255, 0, 3}, {255, 127, 127, 5}, {76, 76, 255, 6},
        {127, 127, 255, 8}, {255, 0, 0, 11},  {255, 0, 255, 15},
    };
    for (const Code& entry : codes)
        if (color.GetR() == entry.r && color.GetG() == entry.g && color.GetB() == entry.b && color.GetA() == 0)
            return entry.code;
    return 2;
}

int ImportMOL::GetWedgeValue(int wedge) const
{
    switch (wedge) {
    case Bond::SolidWedge:
        return 1;
    case Bond::HashedWedge:
        return 6;
    case Bond::EitherWedge:
        return 4;
    default:
        return 0;
    }
}

int ImportMOL::GetStereoParity(Atom* atom) const
{
    int32_t mark = 0;
    if (atom->GetProperty("ChiralityPlus", mark) && mark == Atom::MarkQuestion)
        return 3;
    if (atom->GetChirality(true) == Atom::NotStereocentre || atom->GetNumAttached() != 4)
        return 0;
    // The neighbours by their numbers in the record, highest first (ties keep
    // the bonding order).
    std::vector<const Bondable*> neighbours;
    for (int i = 0; i < 4; ++i)
        neighbours.push_back(atom->GetAttached(i));
    std::stable_sort(neighbours.begin(), neighbours.end(),
                     [](const Bondable* a, const Bondable* b) { return GetNumber(a) > GetNumber(b); });
    const Point3d centre = atom->GetXYZ();
    // A neighbour on the centre, whichever its number, leaves no side to tell.
    for (const Bondable* neighbour : neighbours)
        if (!((neighbour->GetXYZ() - centre).Length() > 0.0))
            return 0;
    const Point3d highest = neighbours[0]->GetXYZ() - centre;
    const Point3d second = neighbours[1]->GetXYZ() - centre;
    const Point3d third = neighbours[2]->GetXYZ() - centre;
    // Seen with the highest neighbour pointing away, the others run
    // counter-clockwise (2) when the third lies on the left of the plane
    // through the highest and the second: a turn of the highest onto +z and of
    // the second onto +x leaves the third at y >= 0.
    // The second in line with the highest or the third in their plane leaves
    // no side to tell (and no number to turn by).
    // Not CrossProduct, which answers some perpendicular for parallel vectors.
    const Point3d normal(highest.GetY() * second.GetZ() - highest.GetZ() * second.GetY(),
                         highest.GetZ() * second.GetX() - highest.GetX() * second.GetZ(),
                         highest.GetX() * second.GetY() - highest.GetY() * second.GetX());
    const double side = DotProduct(normal, third);
    if (!(normal.Length() > flatness * highest.Length() * second.Length()) ||
        !(std::fabs(side) > flatness * normal.Length() * third.Length()))
        return 0;
    return side > 0.0 ? 2 : 1;
}

} // namespace Orlun_MolecularDataModel
