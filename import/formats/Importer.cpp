#include "import/formats/Importer.h"

#include "chemistry/Clean2dTo3d.h"
#include "chemistry/GasteigerCharge.h"
#include "chemistry/RingPerception.h"
#include "datamodel/crystal/Cell3d.h"
#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Conformation.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/QueryOp.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// The one record behind the option statics, built on first use.
ImportOptions& LibraryOptions()
{
    static ImportOptions options;
    return options;
}

// White space as isspace sees it in the "C" locale.
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsAminoAcidAtom(const Atom* atom)
{
    const Object* residue = atom->GetParent();
    return residue != nullptr && residue->IsA(AminoAcid::classType);
}

float GetHydrophobicity(const Residue* residue)
{
    return residue != nullptr ? residue->GetHydrophobicity() : 0.0f;
}

float GetpKa(const Residue* residue)
{
    return residue != nullptr ? residue->GetResiduepKa() : 0.0f;
}

// The common classes by one call, the others up their class chain.
bool IsMolecule(const TreeNode* node)
{
    const unsigned type = node->GetClassType();
    return type != Atom3d::classType && type != Bond::classType && node->IsA(Molecule::classType);
}

// A molecule below a query operator is a substructure: it takes no hydrogens.
bool IsQueryStructure(const TreeNode* molecule)
{
    for (const TreeNode* node = molecule->GetParent(); node != nullptr; node = node->GetParent())
        if (node->IsA(QueryOp::classType))
            return true;
    return false;
}

// The arrays that grew while the tree was built give back their spare room:
// top's and those of every node below it, passing over the subtrees of
// molecules when asked.
void FreeExtraBelow(TreeNode* top, bool passMolecules)
{
    top->FreeExtra();
    std::vector<TreeNode*> pending{top};
    while (!pending.empty()) {
        const TreeNode* node = pending.back();
        pending.pop_back();
        for (int i = 0; i < node->GetNumChildren(); ++i) {
            TreeNode* child = node->GetChild(i);
            if (child == nullptr || (passMolecules && IsMolecule(child)))
                continue;
            child->FreeExtra();
            if (child->GetNumChildren() > 0)
                pending.push_back(child);
        }
    }
}

} // namespace

void Importer::AppendFileTypeFilter(std::vector<std::string>& types) const
{
    types.push_back(GetFileType());
}

bool Importer::Import(CArchive&, Object*)
{
    SetErrorMessage("Unimplemented importer");
    return false;
}

bool Importer::ImportChemDoc(CArchive& ar, ChemDoc& doc)
{
    return Import(ar, doc.GetTreeRoot());
}

bool Importer::Export(CArchive&, Object*)
{
    SetErrorMessage("Unimplemented exporter");
    return false;
}

bool Importer::ExportChemDoc(CArchive& ar, ChemDoc& doc)
{
    return Export(ar, doc.GetTreeRoot());
}

void Importer::PostProcess(Object* parent)
{
    // Collected first: hydrogens and the chemistry add to the tree they walk.
    // Depth first in tree order, as a descendent walk; only nodes with
    // children enter the stack, and atoms and bonds (nearly every node) are
    // told by one call.
    std::vector<Molecule*> molecules;
    std::vector<std::pair<const TreeNode*, int>> pending{{parent, 0}};
    while (!pending.empty()) {
        auto& [node, next] = pending.back();
        if (next == node->GetNumChildren()) {
            pending.pop_back();
            continue;
        }
        TreeNode* child = node->GetChild(next++);
        if (child == nullptr)
            continue;
        if (IsMolecule(child))
            molecules.push_back(static_cast<Molecule*>(child));
        if (child->GetNumChildren() > 0)
            pending.emplace_back(child, 0);
    }

    for (Molecule* molecule : molecules) {
        // Decided before hydrogens are added: they need not lie in the plane.
        const bool flat = IsReadFlat(*molecule);
        for (int i = 0; i < molecule->GetNumChildren(); ++i) {
            Object* child = molecule->GetChild(i);
            if (child == nullptr)
                continue;
            // Nearly every child is an atom or a bond: told by one call.
            const unsigned type = child->GetClassType();
            if (type != Atom3d::classType && type != Bond::classType && child->IsA(Conformation::classType))
                child->SetInvisible(true);
        }
        if (GetAddHydrogens() && !IsQueryStructure(molecule))
            molecule->AddHydrogens(Atom::AllAtoms);
        ProcessChemistry(*molecule, flat);
        // While the molecule is still in cache; a molecule inside it adds
        // only below itself, and is done in its turn.
        FreeExtraBelow(molecule, false);
    }

    const int cellStyle = GetDisplayUnitCell() ? 1 : 0;
    for (int i = 0; i < parent->GetNumChildren(); ++i) {
        Object* child = parent->GetChild(i);
        if (child != nullptr && child->IsA(Cell3d::classType))
            child->SetDisplayStyle(cellStyle);
    }

    // The rest of the tree: the molecules' subtrees were done above.
    FreeExtraBelow(parent, true);
}

bool Importer::IsReadFlat(const Molecule& molecule) const
{
    return molecule.Is2D() && !molecule.HasProperty("3DMol");
}

void Importer::ProcessChemistry(Molecule& molecule, bool flat)
{
    // Aromaticity always, but for "pdb" files only when the option is on.
    RingPerception rings;
    rings.SetApplyTo(&molecule);
    rings.SetApplyPerception(true);
    rings.SetApplyAromaticity(GetPerceiveAromaticity() || GetFileType() != "pdb");
    rings.Perceive();
    if (GetUseAtomChargesFromFile())
        molecule.SetProperty("KeepCharges", int32_t{1}, 0u);
    else
        GasteigerCharge(rings.GetAtoms(), true); // the atoms the rings walked
    if (flat && GetConvert2DMoleculesTo3D()) {
        if (!Clean2dTo3d::IsWithinReach(&molecule)) {
            AppendNote(leftFlatMessage);
            return;
        }
        Clean2dTo3d to3d;
        to3d.SetApplyTo(&molecule);
        to3d.Clean();
    }
}

void Importer::AppendNote(const std::string& note)
{
    if (m_errorMessage.find(note) != std::string::npos)
        return;
    m_errorMessage += (m_errorMessage.empty() ? "" : "\n") + note;
}

bool Importer::GetAddHydrogens() { return LibraryOptions().GetAddHydrogens(); }
void Importer::SetAddHydrogens(bool on) { LibraryOptions().SetAddHydrogens(on); }
bool Importer::GetConvert2DMoleculesTo3D() { return LibraryOptions().GetConvert2DMoleculesTo3D(); }
void Importer::SetConvert2DMoleculesTo3D(bool on) { LibraryOptions().SetConvert2DMoleculesTo3D(on); }
bool Importer::GetCreateAnimation() { return LibraryOptions().GetCreateAnimation(); }
void Importer::SetCreateAnimation(bool on) { LibraryOptions().SetCreateAnimation(on); }
bool Importer::GetDisplayUnitCell() { return LibraryOptions().GetDisplayUnitCell(); }
void Importer::SetDisplayUnitCell(bool on) { LibraryOptions().SetDisplayUnitCell(on); }
bool Importer::GetPerceiveAromaticity() { return LibraryOptions().GetPerceiveAromaticity(); }
void Importer::SetPerceiveAromaticity(bool on) { LibraryOptions().SetPerceiveAromaticity(on); }
bool Importer::GetReadSecondaryStructure() { return LibraryOptions().GetReadSecondaryStructure(); }
void Importer::SetReadSecondaryStructure(bool on) { LibraryOptions().SetReadSecondaryStructure(on); }
bool Importer::GetUseAtomChargesFromFile() { return LibraryOptions().GetUseAtomChargesFromFile(); }
void Importer::SetUseAtomChargesFromFile(bool on) { LibraryOptions().SetUseAtomChargesFromFile(on); }
int Importer::GetAtomDisplayStyle() { return LibraryOptions().GetAtomDisplayStyle(); }
void Importer::SetAtomDisplayStyle(int style) { LibraryOptions().SetAtomDisplayStyle(style); }
int Importer::GetProteinDisplayStyle() { return LibraryOptions().GetProteinDisplayStyle(); }
void Importer::SetProteinDisplayStyle(int style) { LibraryOptions().SetProteinDisplayStyle(style); }
int Importer::GetDnaRnaDisplayStyle() { return LibraryOptions().GetDnaRnaDisplayStyle(); }
void Importer::SetDnaRnaDisplayStyle(int style) { LibraryOptions().SetDnaRnaDisplayStyle(style); }

void Importer::GetOptions(ImportOptions& options)
{
    options = LibraryOptions();
}

void Importer::SetOptions(const ImportOptions& options)
{
    LibraryOptions() = options;
}

void Importer::StrTokCopy(char* dst, const char* src, int n)
{
    if (n <= 0)
        return;
    // Trimming starts at the end of what was copied: a source shorter than
    // the field keeps no blanks either.
    size_t copied = 0;
    while (copied + 1 < static_cast<size_t>(n) && src[copied] != '\0') {
        dst[copied] = src[copied];
        ++copied;
    }
    while (copied > 0 && dst[copied - 1] == ' ')
        --copied;
    dst[copied] = '\0';
}

std::string_view Importer::ScanWord(std::string_view& text, size_t maxLength)
{
    size_t begin = 0;
    while (begin < text.size() && IsSpace(text[begin]))
        ++begin;
    size_t end = begin;
    while (end < text.size() && !IsSpace(text[end]))
        ++end;
    const std::string_view word = text.substr(begin, std::min(end - begin, maxLength));
    text.remove_prefix(end);
    return word;
}

bool Importer::ScanReal(std::string_view& text, double& value)
{
    // Longer than any number a file writes: such a word is no number.
    const std::string word(ScanWord(text, 64));
    if (word.empty())
        return false;
    char* end = nullptr;
    const double number = NumberText::ToDouble(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

bool Importer::ScanInteger(std::string_view& text, int& value)
{
    const std::string word(ScanWord(text, 64));
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long number = NumberText::ToLong(word.c_str(), &end);
    if (end != word.c_str() + word.size() || errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return false;
    value = static_cast<int>(number);
    return true;
}

Cell3d* Importer::MakeCell(Object* parent, double* angles, double* lengths, const char* symbol)
{
    auto cell = std::make_unique<Cell3d>(parent, angles, lengths, symbol, "", 0);
    if (cell->GetParent() == nullptr)
        return nullptr;
    return cell.release();
}

bool Importer::RefuseAtomsOutside(const Object* root, std::initializer_list<unsigned> containers)
{
    if (root == nullptr)
        return false;
    DescendentIterator walk(root, Atom3d::classType, false);
    for (const Object* atom = walk.GetNext(); atom != nullptr; atom = walk.GetNext()) {
        const auto holds = [atom](unsigned container) { return atom->HasAncestor(container); };
        if (std::none_of(containers.begin(), containers.end(), holds)) {
            SetErrorMessage("An atom outside a molecule cannot be saved in this format.");
            return true;
        }
    }
    return false;
}

void Importer::AddToBackboneSet(const Atom* atom, NamedCollection* set)
{
    if (IsAminoAcidAtom(atom) && IsBackboneLabel(atom->GetLabel()))
        set->Add(atom);
}

void Importer::AddToSidechainSet(const Atom* atom, NamedCollection* set)
{
    if (IsAminoAcidAtom(atom) && !IsBackboneLabel(atom->GetLabel()))
        set->Add(atom);
}

bool Importer::IsBackboneLabel(std::string_view label)
{
    return label == "C" || label == "N" || label == "CA" || label == "O";
}

// The thresholds are floats like the values: a residue stored at exactly 0.7
// is hydrophobic, one at exactly -2.4 is not hydrophilic.
void Importer::AddToHydrophobicSet(const Residue* residue, NamedCollection* set)
{
    if (GetHydrophobicity(residue) >= 0.7f)
        set->Add(residue);
}

void Importer::AddToHydrophilicSet(const Residue* residue, NamedCollection* set)
{
    if (GetHydrophobicity(residue) < -2.4f)
        set->Add(residue);
}

void Importer::AddToAcidicSet(const Residue* residue, NamedCollection* set)
{
    const float pKa = GetpKa(residue);
    if (pKa != 0.0f && pKa < 7.0f)
        set->Add(residue);
}

void Importer::AddToBasicSet(const Residue* residue, NamedCollection* set)
{
    const float pKa = GetpKa(residue);
    if (pKa != 0.0f && pKa > 7.0f)
        set->Add(residue);
}

std::string Importer::MolNameFromArchive(CArchive& ar)
{
    const CFile* file = ar.GetFile();
    if (file == nullptr)
        return {};
    const std::string& path = file->GetFilePath();
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return name;
}

} // namespace Orlun_MolecularDataModel
