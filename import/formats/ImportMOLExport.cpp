// The writing side of ImportMOL: records in the layout the reader reads back.

#include "import/formats/ImportMOL.h"

#include "core/Color.h"
#include "core/Point3d.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Head.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/RGroup.h"
#include "datamodel/molecule/Tail.h"
#include "datamodel/objects/DescendentIterator.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace Orlun_MolecularDataModel {

namespace {

// The most atoms and bonds of one record: the counts line gives them three digits.
constexpr size_t maxRecordObjects = 999;
// The most charges of one "M  CHG" line.
constexpr size_t chargesPerLine = 8;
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
    std::vector<Molecule*> molecules;
    DescendentIterator walk(root, Molecule::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        if (object->GetNumDescendents(Atom::classType) > 0)
            molecules.push_back(static_cast<Molecule*>(object));

    // The places of the molecules among their parents' children, found in one
    // pass over each parent: a search per molecule would take a time that
    // grows with the square of their number.
    std::unordered_map<const Object*, int> places;
    for (const Molecule* molecule : molecules) {
        const Object* parent = molecule->GetParent();
        if (parent == nullptr || places.contains(molecule))
            continue;
        for (int i = 0; i < parent->GetNumChildren(); ++i)
            places[parent->GetChild(i)] = i + 1;
    }

    // Neighbours outside the record being written count 0.
    root->SetTempData(nullptr, true);
    std::string messages;
    int written = 0;
    const Molecule* last = nullptr;
    for (Molecule* molecule : molecules) {
        const std::string title = GetTitle(molecule, places[molecule]);
        std::string record;
        if (!FormatRecord(molecule, title, record)) {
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
    SetErrorMessage(messages);
    return messages.empty();
}

bool ImportMOL::ExportMol(CArchive& ar, Object* object, int)
{
    std::string record;
    if (!FormatRecord(object, GetTitle(object, object->GetIndex() + 1), record))
        return false;
    ar.Write(record.data(), static_cast<unsigned>(record.size()));
    return true;
}

bool ImportMOL::FormatRecord(Object* object, const std::string& title, std::string& text)
{
    std::vector<Atom*> atoms;
    std::vector<Bond*> bonds;
    DescendentIterator walk(object, false);
    for (Object* member = walk.GetNext(); member != nullptr; member = walk.GetNext()) {
        if (member->IsA(Atom::classType))
            atoms.push_back(static_cast<Atom*>(member));
        else if (member->IsA(Bond::classType))
            bonds.push_back(static_cast<Bond*>(member));
    }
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
    const bool flat = object->IsA(Molecule::classType) && static_cast<const Molecule*>(object)->Is2D();
    text = title + "\n";
    text += NumberText::Format("  Tessalyne         %s                             0\n\n", flat ? "2D" : "3D");
    text += NumberText::Format("%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d999 V2000\n", static_cast<int>(atoms.size()),
                               static_cast<int>(bonds.size()), 0, 0, 0, 0, 0, 0, 0, 0);

    std::vector<std::pair<int, int>> charges;
    std::string x;
    std::string y;
    std::string z;
    for (Atom* atom : atoms) {
        const Point3d position = atom->GetXYZ();
        if (!FormatCoordinate(position.GetX(), x) || !FormatCoordinate(position.GetY(), y) ||
            !FormatCoordinate(position.GetZ(), z)) {
            object->SetTempData(nullptr, true);
            SetErrorMessage("Molecule has coordinates too large for an MDL MOL file.");
            return false;
        }
        const int id = atom->GetID();
        text += x + y + z +
                NumberText::Format(" %-3s 0%3d%3d  0  0  0  0  0  0%3d\n", GetAtomSymbol(*atom).c_str(),
                                   InterpretChargeAndGet(atom), GetStereoParity(atom), id >= 1 && id <= 999 ? id : 0);
        if (const int charge = GetIntegerCharge(*atom); charge != 0)
            charges.emplace_back(GetNumber(atom), charge);
    }
    for (Bond* bond : bonds)
        text += NumberText::Format("%3d%3d%3d%3d  0  0\n", GetNumber(bond->GetAtom1()), GetNumber(bond->GetAtom2()),
                                   GetMDLBondOrder(bond), GetWedgeValue(bond->GetWedge()));
    // Every charge again in "M  CHG" lines: the atom block holds only -3 .. +3,
    // and readers take these lines over the atom block.
    for (size_t start = 0; start < charges.size(); start += chargesPerLine) {
        const size_t end = std::min(charges.size(), start + chargesPerLine);
        text += NumberText::Format("M  CHG%3d", static_cast<int>(end - start));
        for (size_t i = start; i < end; ++i)
            text += NumberText::Format(" %3d %3d", charges[i].first, charges[i].second);
        text += '\n';
    }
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
