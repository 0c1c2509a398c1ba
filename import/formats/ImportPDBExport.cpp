// Writing PDB files: the kept remarks, two remark lines of our own, a CRYST1
// record for the first cell, and the atoms of each molecule as ATOM records
// (MODEL blocks when there are several molecules). Every field keeps its
// columns: wide numbers go to hybrid-36 or fewer decimals, long names are cut.

#include "import/formats/ImportPDB.h"

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/molecule/ResiduePool.h"
#include "datamodel/objects/DescendentIterator.h"
#include "import/formats/PdbFields.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string_view>

namespace Orlun_MolecularDataModel {

namespace {

// A field that no column layout can hold: the export fails with its message.
struct UnwritableField {
    std::string message;
};

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A name from the model as the fixed columns can hold it: a control byte (a
// NUL or a line break read from some binary file) would cut or shift the
// record, so each becomes "_".
std::string Printable(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    return text;
}

// A one-column identifier: a control byte becomes a blank.
char PrintableColumn(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
}

std::string CreationTime()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::put_time(&local, "%a %b %d %X %z %Y");
    return text.str();
}

std::string Fixed(double value, int width, int decimals, const char* what)
{
    std::optional<std::string> text = PdbFields::WriteFixed(value, width, decimals);
    if (!text)
        throw UnwritableField{std::string("The ") + what + " " + NumberText::FromDouble(value) +
                              " does not fit its PDB field."};
    return *text;
}

std::string Hybrid36(int value, size_t width, const char* what)
{
    std::optional<std::string> text = PdbFields::WriteHybrid36(value, width);
    if (!text)
        throw UnwritableField{std::string("The ") + what + " " + std::to_string(value) + " does not fit its PDB field."};
    return *text;
}

float AtomProperty(const Atom3d& atom, const char* name, float fallback)
{
    float value = fallback;
    atom.GetProperty(name, value);
    return value;
}

// The IDs of a molecule's atoms as serials, unless two clash or one cannot be
// written: then 1 to n.
bool AtomIDsServe(const std::vector<Atom3d*>& atoms)
{
    std::vector<int32_t> ids;
    ids.reserve(atoms.size());
    for (const Atom3d* atom : atoms) {
        const int32_t id = atom->GetID();
        if (id <= 0 || (id > 99999 && !PdbFields::WriteHybrid36(id, 5)))
            return false;
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

// What printf's %*s (right-aligned) or %-*s writes: text up to its first
// NUL, blanks filling the field. Appended in place: formatting each record
// through printf took most of the time of a write.
void AppendField(std::string& out, const std::string& text, size_t width, bool rightAligned = true)
{
    const std::string_view shown(text.c_str());
    const size_t fill = shown.size() < width ? width - shown.size() : 0;
    if (rightAligned)
        out.append(fill, ' ');
    out.append(shown);
    if (!rightAligned)
        out.append(fill, ' ');
}

// The atom's name as written, with its layout: from column 13 (A) or from
// column 14 (B). Never wider than the four columns.
std::string AtomNameField(const Atom3d& atom, const std::string& label)
{
    const std::string symbol = atom.GetElementSymbol();
    std::string name = label.substr(0, 4);
    if (name.size() == 4 && atom.GetAtomicNumber() == 1)
        return name.substr(3) + name.substr(0, 3);
    const bool startsWithSymbol =
        !symbol.empty() && name.size() >= symbol.size() && Upper(name.substr(0, symbol.size())) == Upper(symbol);
    std::string field = name.size() == 4 || !startsWithSymbol || symbol.size() == 2 ? "" : " ";
    AppendField(field, name, 4 - field.size(), false);
    return field;
}

struct ResidueFields {
    // Columns 18-21.
    std::string name;
    std::string number;
    char insertion = ' ';
    char chain = ' ';
};

ResidueFields ResidueFieldsOf(const Atom3d& atom, int modelNumber)
{
    ResidueFields fields;
    const auto* parent = static_cast<const Object*>(atom.GetParent());
    int number = modelNumber;
    if (parent != nullptr && parent->IsA(Residue::classType)) {
        const auto* residue = static_cast<const Residue*>(parent);
        const auto [labelName, numberText] = PdbFields::SplitResidueLabel(residue->GetLabel(), residue->GetID());
        // A name the pool reads as the residue's own type (DA for A) is kept.
        const bool labelNamesType =
            ResiduePool::GetResiduePool()->GetResidueType(labelName.c_str()) == residue->GetType();
        fields.name = residue->GetType() != 0 && !labelNamesType ? residue->GetPDBName() : labelName;
        const char last = numberText.empty() ? ' ' : numberText.back();
        if ((last >= 'A' && last <= 'Z') || (last >= 'a' && last <= 'z'))
            fields.insertion = last;
        number = residue->GetID();
        const auto* chain = static_cast<const Object*>(residue->GetParent());
        char* ownChain = nullptr;
        if (residue->GetProperty("Chain ID", ownChain) && ownChain != nullptr && ownChain[0] != '\0') {
            fields.chain = ownChain[0];
        } else if (chain != nullptr && chain->IsA(Chain::classType)) {
            const std::string label = chain->GetLabel();
            fields.chain = label.empty() ? ' ' : label[0];
        }
    } else {
        fields.name = "MOL";
    }
    // Three-letter names right-aligned in columns 18-20; a fourth letter takes column 21.
    fields.chain = PrintableColumn(fields.chain);
    const std::string name = Upper(Printable(fields.name.substr(0, 4)));
    fields.name = name.size() == 4 ? name : NumberText::Format("%3s ", name.c_str());
    fields.number = Hybrid36(number, 4, "residue number");
    return fields;
}

const Object* ChainOf(const Atom3d& atom)
{
    const auto* residue = static_cast<const Object*>(atom.GetParent());
    const auto* chain = residue != nullptr ? static_cast<const Object*>(residue->GetParent()) : nullptr;
    return chain != nullptr && chain->IsA(Chain::classType) ? chain : nullptr;
}

} // namespace

bool ImportPDB::Export(CArchive& ar, Object* root)
{
    if (RefuseAtomsOutside(root, {Molecule::classType}))
        return false;
    std::string text;
    try {
        text = ExportText(root);
    } catch (const UnwritableField& failure) {
        SetErrorMessage(failure.message);
        return false;
    }
    ar.Write(text.data(), static_cast<unsigned>(text.size()));
    EmptyRemarksArray();
    return true;
}

std::string ImportPDB::ExportText(Object* root)
{
    // A molecule inside another is written with it, not twice.
    std::vector<Molecule*> molecules;
    DescendentIterator moleculeWalk(root, Molecule::classType, false);
    for (Object* object = moleculeWalk.GetNext(); object != nullptr; object = moleculeWalk.GetNext())
        if (!object->HasAncestor(Molecule::classType))
            molecules.push_back(static_cast<Molecule*>(object));
    const bool models = molecules.size() > 1;

    std::string text;
    if (m_parseRemarks)
        for (const std::string& remark : m_remarks)
            text += remark + "\n";
    text += "REMARK   Norvane Tessalyne PDB file\n";
    text += "REMARK   Created:  " + CreationTime() + "\n";

    if (root->GetNumChildren(Cell3d::classType) > 0) {
        DescendentIterator cellWalk(root, Cell3d::classType, false);
        const auto* cell = static_cast<const Cell3d*>(cellWalk.GetNext());
        text += NumberText::Format("CRYST1%s%s%s%s%s%s %s\n", Fixed(cell->GetA(), 9, 3, "cell length").c_str(),
                                   Fixed(cell->GetB(), 9, 3, "cell length").c_str(),
                                   Fixed(cell->GetC(), 9, 3, "cell length").c_str(),
                                   Fixed(cell->GetAlpha(), 7, 2, "cell angle").c_str(),
                                   Fixed(cell->GetBeta(), 7, 2, "cell angle").c_str(),
                                   Fixed(cell->GetGamma(), 7, 2, "cell angle").c_str(),
                                   cell->GetSymmetry()->GetSpacedName().c_str());
    }

    const Object* lastChain = nullptr;
    for (size_t k = 0; k < molecules.size(); ++k) {
        const int modelNumber = static_cast<int>(k) + 1;
        if (models)
            text += NumberText::Format("MODEL        %d\n", modelNumber);
        std::vector<Atom3d*> atoms;
        DescendentIterator atomWalk(molecules[k], Atom3d::classType, false);
        for (Object* object = atomWalk.GetNext(); object != nullptr; object = atomWalk.GetNext())
            atoms.push_back(static_cast<Atom3d*>(object));
        const bool useIDs = AtomIDsServe(atoms);

        int serial = 0;
        // The residue's fields are found once for all its atoms.
        const Object* lastParent = nullptr;
        ResidueFields residue;
        for (const Atom3d* atom : atoms) {
            ++serial;
            if (atom->GetParent() != lastParent) {
                residue = ResidueFieldsOf(*atom, modelNumber);
                lastParent = static_cast<const Object*>(atom->GetParent());
            }
            if (const Object* chain = ChainOf(*atom)) {
                if (lastChain != nullptr && chain != lastChain)
                    text += "TER\n";
                lastChain = chain;
            }
            // An unlabelled atom is named by its element and child index in
            // the file only: the document is not changed.
            std::string label = Printable(atom->Object::GetLabel());
            if (label.empty())
                label = Upper(atom->GetElementSymbol() + std::to_string(atom->GetIndex()));
            const Point3d position = atom->GetXYZ();
            // A field that does not fit throws, and the text is dropped whole.
            text += "ATOM  ";
            AppendField(text, Hybrid36(useIDs ? atom->GetID() : serial, 5, "serial"), 5);
            text += ' ';
            AppendField(text, AtomNameField(*atom, label), 0);
            text += ' ';
            AppendField(text, residue.name, 0);
            text += residue.chain;
            AppendField(text, residue.number, 4);
            text += residue.insertion;
            text += "   ";
            text += Fixed(position.GetX(), 8, 3, "coordinate");
            text += Fixed(position.GetY(), 8, 3, "coordinate");
            text += Fixed(position.GetZ(), 8, 3, "coordinate");
            text += Fixed(AtomProperty(*atom, "Occupancy", 1.0f), 6, 2, "occupancy");
            text += Fixed(AtomProperty(*atom, "B-factor", 0.0f), 6, 2, "temperature factor");
            text += "          ";
            AppendField(text, Upper(atom->GetElementSymbol()).substr(0, 2), 2);
            text += "  \n";
        }
        text += "TER\n";
        if (models)
            text += "ENDMDL\n";
    }
    return text;
}

} // namespace Orlun_MolecularDataModel
