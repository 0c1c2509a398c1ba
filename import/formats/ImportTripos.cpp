#include "import/formats/ImportTripos.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/molecule/ResiduePool.h"
#include "datamodel/molecule/SubUnit.h"
#include "import/formats/CStrException.h"
#include "import/formats/CTextArchiveParser.h"
#include "platform/CException.h"

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

constexpr int lineLimit = 255;
constexpr std::string_view recordPrefix = "@<TRIPOS>";
// Longer words of the atom records are cut: names and types are short.
constexpr size_t wordLength = 80;

const char* const moleculeMessage = "Unrecognizable file format, Molecule record.";
const char* const bondMessage = "Unrecognizable file format, Bond records.";

bool StartsWithIgnoringCase(std::string_view line, std::string_view prefix)
{
    if (line.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(line[i])) != prefix[i])
            return false;
    }
    return true;
}

bool IsRecordHeader(std::string_view line)
{
    return StartsWithIgnoringCase(line, recordPrefix);
}

bool IsSkipped(const std::string& line)
{
    return line.find_first_not_of(" \t\r\n") == std::string::npos || line[0] == '#';
}

// The element symbol of an atom type: cut at its first '.', its second
// character lower-cased (C.ar gives C, CL gives Cl).
std::string ElementFromType(std::string_view type)
{
    std::string symbol(type.substr(0, type.find('.')));
    if (symbol.size() > 1)
        symbol[1] = static_cast<char>(std::tolower(static_cast<unsigned char>(symbol[1])));
    return symbol;
}

Bond::BondType BondTypeFromText(std::string_view text)
{
    if (text == "ar")
        return Bond::Aromatic;
    if (text == "2")
        return Bond::Double;
    if (text == "3")
        return Bond::Triple;
    return Bond::Single;
}

} // namespace

// The state of one import: the lines, the current molecule with its counts,
// its atoms by line position and its substructures by ID.
class ImportTripos::Reading {
public:
    Reading(ImportTripos& importer, CArchive& ar, Object* parent)
        : m_importer(importer), m_parser(ar), m_parent(parent)
    {
    }

    // False with the importer's message set on a failure.
    bool ReadAll();

private:
    // The next line as it is, or one put back; false at the end.
    bool ReadRawLine(std::string& line);
    // The next line that is neither blank nor a comment.
    bool ReadLine(std::string& line);
    // The next line of a section: false at the end or at the next record
    // header, which is put back.
    bool ReadSectionLine(std::string& line);
    bool Fail(const std::string& message);

    bool ReadMolecule();
    bool ReadAtoms();
    bool ReadBonds();
    // The container of the atoms of substructure id, made on first use: a
    // residue of the molecule's one chain when the pool knows the first three
    // characters of the name as a residue kind, else a SubUnit.
    Object* FindSubstructure(int id, const std::string& name);

    ImportTripos& m_importer;
    CTextArchiveParser m_parser;
    Object* m_parent;
    std::optional<std::string> m_putBack;
    int m_lineNumber = 0;

    Molecule* m_molecule = nullptr;
    int m_atomCount = 0;
    int m_bondCount = 0;
    std::vector<Atom3d*> m_atoms;
    std::unordered_map<int, Object*> m_substructures;
    // The residue chain of the current molecule, made for its first residue.
    Chain* m_chain = nullptr;
};

bool ImportTripos::Reading::ReadRawLine(std::string& line)
{
    if (m_putBack) {
        line = std::move(*m_putBack);
        m_putBack.reset();
        return true;
    }
    if (!m_parser.ReadString(line, lineLimit))
        return false;
    ++m_lineNumber;
    return true;
}

bool ImportTripos::Reading::ReadLine(std::string& line)
{
    while (ReadRawLine(line)) {
        if (!IsSkipped(line))
            return true;
    }
    return false;
}

bool ImportTripos::Reading::ReadSectionLine(std::string& line)
{
    if (!ReadLine(line))
        return false;
    if (IsRecordHeader(line)) {
        m_putBack = std::move(line);
        return false;
    }
    return true;
}

bool ImportTripos::Reading::Fail(const std::string& message)
{
    m_importer.SetErrorMessage(message);
    return false;
}

bool ImportTripos::Reading::ReadAll()
{
    std::string line;
    while (ReadLine(line)) {
        bool read = true;
        if (StartsWithIgnoringCase(line, "@<TRIPOS>MOLECULE"))
            read = ReadMolecule();
        else if (StartsWithIgnoringCase(line, "@<TRIPOS>ATOM"))
            read = m_molecule == nullptr || ReadAtoms();
        else if (StartsWithIgnoringCase(line, "@<TRIPOS>BOND"))
            read = m_molecule == nullptr || ReadBonds();
        if (!read)
            return false;
    }
    if (m_molecule == nullptr)
        return Fail(moleculeMessage);
    return true;
}

bool ImportTripos::Reading::ReadMolecule()
{
    m_molecule = new Molecule(m_parent);
    m_atoms.clear();
    m_substructures.clear();
    m_chain = nullptr;

    std::string line;
    if (!ReadRawLine(line))
        return Fail(moleculeMessage);
    if (IsRecordHeader(line)) {
        m_putBack = std::move(line);
        return Fail(moleculeMessage);
    }
    m_molecule->SetLabel(line);

    std::string counts;
    if (!ReadRawLine(counts))
        return Fail(moleculeMessage);
    std::string_view fields = counts;
    m_atomCount = 0;
    m_bondCount = 0;
    if (!ScanInteger(fields, m_atomCount) || !ScanInteger(fields, m_bondCount) || m_atomCount < 0 ||
        m_bondCount < 0)
        return Fail(moleculeMessage);

    // The molecule type and the charge type.
    for (int i = 0; i < 2 && ReadSectionLine(line); ++i) {
    }
    return true;
}

bool ImportTripos::Reading::ReadAtoms()
{
    Object* container = m_molecule;
    std::string line;
    for (int i = 0; i < m_atomCount && ReadSectionLine(line); ++i) {
        std::string_view fields = line;
        int id = 0;
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        std::string name;
        std::string type;
        const bool read = ScanInteger(fields, id) && !(name = ScanWord(fields, wordLength)).empty() &&
                          ScanReal(fields, x) && ScanReal(fields, y) && ScanReal(fields, z) &&
                          !(type = ScanWord(fields, wordLength)).empty();
        if (!read) {
            return Fail("Unrecognizable file format, Atom record (line " + std::to_string(m_lineNumber) +
                        ").");
        }
        int substructureId = 0;
        if (ScanInteger(fields, substructureId))
            container = FindSubstructure(substructureId, std::string(ScanWord(fields, wordLength)));
        double charge = 0.0;
        ScanReal(fields, charge);

        auto* atom = new Atom3d(container, ElementFromType(type).c_str());
        atom->SetID(id);
        atom->SetLabel(name);
        atom->SetXYZ(Point3d(x, y, z));
        atom->SetCharge(charge);
        m_atoms.push_back(atom);
    }
    return true;
}

bool ImportTripos::Reading::ReadBonds()
{
    std::string line;
    for (int i = 0; i < m_bondCount && ReadSectionLine(line); ++i) {
        std::string_view fields = line;
        int id = 0;
        int origin = 0;
        int target = 0;
        if (!ScanInteger(fields, id) || !ScanInteger(fields, origin) || !ScanInteger(fields, target))
            return Fail(bondMessage);
        const std::string_view type = ScanWord(fields, wordLength);
        if (type.empty())
            return Fail(bondMessage);
        const auto atomAt = [this](int position) -> Atom3d* {
            if (position < 1 || static_cast<size_t>(position) > m_atoms.size())
                return nullptr;
            return m_atoms[static_cast<size_t>(position) - 1];
        };
        Atom3d* first = atomAt(origin);
        Atom3d* second = atomAt(target);
        // MakeBond refuses an atom bonded to itself.
        if (first != nullptr && second != nullptr)
            first->MakeBond(second, BondTypeFromText(type));
    }
    return true;
}

Object* ImportTripos::Reading::FindSubstructure(int id, const std::string& name)
{
    const auto found = m_substructures.find(id);
    if (found != m_substructures.end())
        return found->second;
    const ResiduePool* pool = ResiduePool::GetResiduePool();
    const std::string residueName = name.substr(0, 3);
    Object* container = nullptr;
    if (pool->GetLSType(residueName.c_str()) != LSOther) {
        // One chain per molecule, whatever the kinds of later residues.
        if (m_chain == nullptr)
            m_chain = pool->CreateChain(m_molecule, residueName.c_str());
        container = pool->CreateResidue(m_chain, residueName.c_str());
    } else {
        container = new SubUnit(m_molecule);
    }
    container->SetLabel(name);
    container->SetID(id);
    m_substructures.emplace(id, container);
    return container;
}

bool ImportTripos::Test(CArchive& ar)
{
    try {
        CTextArchiveParser parser(ar);
        std::string line;
        while (parser.ReadString(line, lineLimit)) {
            if (line.starts_with(recordPrefix))
                return true;
        }
    } catch (const CStrException&) {
        // A damaged text is no MOL2 file.
    }
    return false;
}

bool ImportTripos::Import(CArchive& ar, Object* parent)
{
    try {
        Reading reading(*this, ar, parent);
        if (!reading.ReadAll())
            return false;
    } catch (const CException& e) {
        SetErrorMessage(e.GetMessage());
        return false;
    }
    PostProcess(parent);
    return true;
}

} // namespace Orlun_MolecularDataModel
