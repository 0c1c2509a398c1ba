/*
 * Gathers the protein chains and residues that a display-style change applies to, reads their
 * shared settings into the command for a dialog, and writes the command's settings back onto them.
 * The three-argument GetApplicableObjects is the common first step: IsSuitable,
 * IsDisplayStyleSuitable, Execute and SetInitialValues all start from it. Its true or false answer
 * decides suitability, but Execute applies to whatever was gathered either way. SetInitialValues
 * reads either from residues or from chains and records which in a hint bit, and the two-argument
 * GetApplicableObjects uses that bit to choose its objects. Hint bits also hold whether the scheme
 * and the display size are defined, and which backbone atom labels were seen.
 */
#include "commands/CmdDisplayStyleAminoAcidChain.h"

#include "commands/ScriptWords.h"
#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/objects/AncestorIterator.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <unordered_set>

using namespace Orlun_MolecularDataModel;

namespace {

// The keywords of the script line, by style number.
const char* const chainStyleWords[] = {"Off",    "LineRibbon", "FlatRibbon", "SolidRibbon",
                                       "Calpha", "Tube",       "Schematic",  "CAlphaWire"};

// The scheme a new command starts with, and the one a style keyword in Create sets.
const char* const secondaryType = "Secondary Type";

// Finds the nearest ancestor of the chain class through the iterator's first step; every caller
// treats null as a residue without a chain.
AminoAcidChain* ChainOf(const Object* residue)
{
    return static_cast<AminoAcidChain*>(AncestorIterator(residue, AminoAcidChain::classType, false).GetNext());
}

// Passes only chains and residues, so walks and selection queries skip atoms, bonds and everything
// else.
FilterType ProteinFilter()
{
    static const unsigned types[] = {AminoAcidChain::classType, AminoAcid::classType};
    return FilterType(types, 2, Filter::include);
}

// Chains and residues: an amino acid holds its atoms and bonds, never another
// amino acid or chain, so the walk stays out of it.
class ProteinWalk : public DescendentIterator {
public:
    ProteinWalk(const Object* start, const Filter& filter) : DescendentIterator(start, filter, false) {}
    Iterator* Copy() const override { return new ProteinWalk(*this); }

protected:
    // Stopping at an amino acid keeps the walk from scanning every atom of every residue; the
    // residue itself is still visited.
    bool Continue(const Object* object) const override
    {
        return !object->IsA(AminoAcid::classType) && DescendentIterator::Continue(object);
    }
};

} // namespace

CmdDisplayStyleAminoAcidChain::CmdDisplayStyleAminoAcidChain()
{
    // The class is qualified so the scheme bit is set through this class's SetScheme, which leaves
    // the colour alone.
    CmdDisplayStyleAminoAcidChain::SetScheme(secondaryType);
}

CmdDisplayStyleAminoAcidChain::~CmdDisplayStyleAminoAcidChain() = default;

Command* CmdDisplayStyleAminoAcidChain::Create(const char* args)
{
    auto* command = new CmdDisplayStyleAminoAcidChain;
    std::string word;
    std::string rest;
    ParseStyle(args, word, rest);
    // A style keyword wins, and the rest of the line is ignored: "FlatRibbon" gives style 2 with
    // the scheme "Secondary Type".
    if (const long style = FindStyleWord(word, chainStyleWords); style >= 0) {
        command->SetStyle(style);
        command->SetScheme(secondaryType);
        return command;
    }
    // Otherwise the first word is dropped and the rest becomes the scheme; with no rest, only the
    // constructor's "Secondary Type" stays defined.
    if (!rest.empty())
        command->SetScheme(rest);
    return command;
}

Command* CmdDisplayStyleAminoAcidChain::Copy() const
{
    return new CmdDisplayStyleAminoAcidChain(*this);
}

void CmdDisplayStyleAminoAcidChain::SetScheme(const std::string& scheme)
{
    StoreScheme(scheme);
    SetHint(schemeDefined);
}

bool CmdDisplayStyleAminoAcidChain::IsSchemeDefined() const
{
    // "Custom" is matched in any case, so a stored "custom" also reads as undefined while the bit
    // stays set.
    return CheckHint(schemeDefined) && !ScriptWords::IsKeyword(GetScheme(), "Custom");
}

void CmdDisplayStyleAminoAcidChain::UndefineScheme()
{
    ClearHint(schemeDefined);
}

double CmdDisplayStyleAminoAcidChain::GetDisplaySize() const
{
    return m_displaySize;
}

bool CmdDisplayStyleAminoAcidChain::IsDisplaySizeDefined() const
{
    return CheckHint(displaySizeDefined);
}

void CmdDisplayStyleAminoAcidChain::SetDisplaySize(double size)
{
    // An out-of-range size leaves both the old value and its defined bit unchanged: 0.05 or 5.0
    // changes nothing.
    if (!ValidateDisplaySize(size))
        return;
    m_displaySize = size;
    SetHint(displaySizeDefined);
}

void CmdDisplayStyleAminoAcidChain::UndefineDisplaySize()
{
    ClearHint(displaySizeDefined);
}

bool CmdDisplayStyleAminoAcidChain::ValidateDisplaySize(double size) const
{
    return GetDisplaySizeMinimum() <= size && size <= GetDisplaySizeMaximum();
}

bool CmdDisplayStyleAminoAcidChain::GetApplicableObjects(const TreeRoot& root, BaseCollection& residues,
                                                         BaseCollection& chains) const
{
    // The tree queries only read.
    auto& tree = const_cast<TreeRoot&>(root);
    const FilterType filter = ProteinFilter();
    int residueCount = 0;
    int chainCount = 0;
    // With any selection, only selected objects count and nothing unselected is added.
    if (tree.IsAnySelected()) {
        // A selected chain counts whatever its parent; a selected residue only
        // when its chain is not selected too.
        OrdCollection selected;
        tree.GetSelectionSet(selected, filter, TreeRoot::allObjects);
        const int count = selected.GetSize();
        for (int i = 0; i < count; ++i) {
            Object* object = selected[i];
            if (object->IsA(AminoAcidChain::classType)) {
                chains.Add(object);
                ++chainCount;
            } else if (object->GetParent() == nullptr || !object->GetParent()->IsSelected()) {
                residues.Add(object);
                ++residueCount;
            }
        }
    } else {
        OrdCollection all;
        all.Add(ProteinWalk(&root, filter));
        const int count = all.GetSize();
        for (int i = 0; i < count; ++i) {
            if (all[i]->IsA(AminoAcidChain::classType)) {
                chains.Add(all[i]);
                ++chainCount;
            }
        }
        // Residues are taken only when the tree has no chains at all; without chains, every object
        // the walk found is a residue.
        if (chainCount == 0) {
            for (int i = 0; i < count; ++i) {
                residues.Add(all[i]);
                ++residueCount;
            }
        }
    }
    // Mixed chains and residues give false, and so do one or two residues alone: 3 selected
    // residues give true, 2 give false, 1 chain plus 1 residue give false.
    return (chainCount > 0 && residueCount == 0) || (chainCount == 0 && residueCount > 2);
}

bool CmdDisplayStyleAminoAcidChain::GetApplicableObjects(const TreeRoot& root, BaseCollection& objects) const
{
    OrdCollection residues;
    OrdCollection chains;
    if (!GetApplicableObjects(root, residues, chains))
        return false;
    if (CheckHint(readFromChains)) {
        objects.Add(chains);
    } else if (CheckHint(readFromResidues)) {
        objects.Add(residues);
    } else {
        objects.Add(residues);
        objects.Add(chains);
    }
    return true;
}

bool CmdDisplayStyleAminoAcidChain::IsSuitable(const ChemDoc* doc) const
{
    if (doc == nullptr)
        return false;
    OrdCollection residues;
    OrdCollection chains;
    return GetApplicableObjects(*doc->GetTreeRoot(), residues, chains);
}

bool CmdDisplayStyleAminoAcidChain::IsDisplayStyleSuitable(const ChemDoc* doc, long style) const
{
    // Only the schematic style is restricted; a null document puts no limit on any style.
    if (doc == nullptr || style != AminoAcidChain::Schematic)
        return true;
    OrdCollection residues;
    OrdCollection chains;
    // Chains-only selections, and selections that are not applicable, place no limit here.
    if (!GetApplicableObjects(*doc->GetTreeRoot(), residues, chains) || residues.GetSize() == 0)
        return true;
    // The schematic style goes to whole chains only.
    std::unordered_set<const AminoAcidChain*> seen;
    const int count = residues.GetSize();
    for (int i = 0; i < count; ++i) {
        const AminoAcidChain* chain = ChainOf(residues[i]);
        // Each chain is checked once; residues that have no chain are skipped. For example, 3 of a
        // chain's 10 residues selected gives false.
        if (chain != nullptr && seen.insert(chain).second && !chain->CheckAllAminoAcidsSelected())
            return false;
    }
    // False when no gathered residue had a chain.
    return !seen.empty();
}

bool CmdDisplayStyleAminoAcidChain::Execute(ChemDoc* doc)
{
    if (doc == nullptr)
        return true;
    OrdCollection residues;
    OrdCollection chains;
    // The answer is ignored, so even a mixed selection of chains and residues is styled.
    GetApplicableObjects(*doc->GetTreeRoot(), residues, chains);
    const bool styleDefined = IsStyleDefined();
    const int style = static_cast<int>(GetStyle());
    const bool colorDefined = IsColorDefined();
    const Color color = GetColor();
    const bool schemeDefined = IsSchemeDefined();
    const std::string scheme = GetScheme();
    const bool sizeDefined = IsDisplaySizeDefined();
    const auto size = static_cast<float>(m_displaySize);

    const int residueCount = residues.GetSize();
    for (int i = 0; i < residueCount; ++i) {
        Object* residue = residues[i];
        if (styleDefined)
            residue->SetDisplayStyle(style);
        // On residues an explicit colour beats the scheme and marks the residue's scheme "Custom".
        if (colorDefined) {
            residue->SetColor(color);
            residue->SetColorScheme("Custom");
        } else if (schemeDefined) {
            residue->SetColorScheme(scheme);
        }
        // The size belongs to the chain, so sizing one residue resizes the whole chain drawing
        // that holds it.
        if (sizeDefined)
            if (AminoAcidChain* chain = ChainOf(residue))
                chain->SetDisplaySize(size);
    }
    const int chainCount = chains.GetSize();
    for (int i = 0; i < chainCount; ++i) {
        auto* chain = static_cast<AminoAcidChain*>(chains[i]);
        if (styleDefined)
            chain->SetDisplayStyle(style);
        // On chains the order is reversed: a defined scheme beats an explicit colour.
        if (schemeDefined) {
            chain->SetColorScheme(scheme);
        } else if (colorDefined) {
            chain->SetColor(color);
            chain->SetColorScheme("Custom");
        }
        if (sizeDefined)
            chain->SetDisplaySize(size);
    }
    return true;
}

void CmdDisplayStyleAminoAcidChain::SetLabelHints(const Object* object)
{
    static const struct {
        const char* label;
        Hint bit;
    } atomLabels[] = {{"CA", hasCAlpha}, {"CB", hasCBeta}, {"O", hasOxygen}, {"HN", hasHN}, {"N", hasN}};
    // Once a bit is set, its label is not searched again in later objects.
    for (const auto& atomLabel : atomLabels)
        if (!CheckHint(atomLabel.bit) && object->FindDescendent(std::string(atomLabel.label)) != nullptr)
            SetHint(atomLabel.bit);
}

// Needs at least one residue, because the first is read without a check; SetInitialValues calls it
// only then.
void CmdDisplayStyleAminoAcidChain::ReadFromResidues(const BaseCollection& residues)
{
    SetHint(readFromResidues);
    POSITION pos = residues.GetStartPosition();
    const Object* first = residues.GetNext(pos);
    const AminoAcidChain* firstChain = ChainOf(first);
    const Color color = first->GetColor();
    const std::string scheme = first->GetColorScheme();
    const int style = first->GetDisplayStyle();
    // A residue without a chain counts as size 0, which SetDisplaySize rejects as below 0.1, so
    // the size is never defined from it.
    const float size = firstChain != nullptr ? firstChain->GetDisplaySize() : 0.0f;
    bool sameColor = true;
    bool sameScheme = true;
    bool sameStyle = true;
    bool sameSize = true;
    // The loop starts again at the first residue so that its labels are recorded too.
    for (pos = residues.GetStartPosition(); pos != nullptr;) {
        const Object* residue = residues.GetNext(pos);
        SetLabelHints(residue);
        const AminoAcidChain* chain = ChainOf(residue);
        sameStyle = sameStyle && residue->GetDisplayStyle() == style;
        sameColor = sameColor && residue->GetColor() == color;
        // Schemes are compared in any case. When they differ, the scheme keeps whatever it held
        // before, on a new command "Secondary Type".
        sameScheme = sameScheme && ScriptWords::IsKeyword(residue->GetColorScheme(), scheme.c_str());
        sameSize = sameSize && (chain != nullptr ? chain->GetDisplaySize() : 0.0f) == size;
    }
    if (sameColor)
        SetColor(color);
    if (sameScheme)
        SetScheme(scheme);
    if (sameStyle)
        SetStyle(style);
    if (sameSize)
        SetDisplaySize(size);
}

void CmdDisplayStyleAminoAcidChain::ReadFromChains(const BaseCollection& chains)
{
    // The hint is set even for an empty collection, so the two-argument GetApplicableObjects still
    // returns chains.
    SetHint(readFromChains);
    POSITION pos = chains.GetStartPosition();
    if (pos == nullptr)
        return;
    const auto styleOf = [](const AminoAcidChain* chain) {
        const int style = chain->GetDisplayStyle();
        // A chain of mixed styles reports the style its amino acids use instead.
        return style == AminoAcidChain::MixedStyles ? chain->GetAminoAcidDisplayStyle() : style;
    };
    const auto* first = static_cast<const AminoAcidChain*>(chains.GetNext(pos));
    const Color color = first->GetColor();
    const std::string scheme = first->GetColorScheme();
    const float size = first->GetDisplaySize();
    const int style = styleOf(first);
    bool sameColor = true;
    bool sameScheme = true;
    bool sameStyle = true;
    bool sameSize = true;
    bool residuesAgree = true;
    for (pos = chains.GetStartPosition(); pos != nullptr;) {
        const auto* chain = static_cast<const AminoAcidChain*>(chains.GetNext(pos));
        SetLabelHints(chain);
        const std::string chainScheme = chain->GetColorScheme();
        // This checks, chain by chain, whether the chain's scheme matches the scheme its amino
        // acids report.
        residuesAgree = residuesAgree && ScriptWords::IsKeyword(chainScheme, chain->GetAminoAcidColorScheme().c_str());
        sameStyle = sameStyle && styleOf(chain) == style;
        sameColor = sameColor && chain->GetColor() == color;
        sameScheme = sameScheme && ScriptWords::IsKeyword(chainScheme, scheme.c_str());
        sameSize = sameSize && chain->GetDisplaySize() == size;
    }
    if (sameColor)
        SetColor(color);
    if (sameScheme) {
        SetScheme(scheme);
        // A scheme that all chains share but their residues do not is left undefined, while the
        // name is kept for the dialog.
        if (!residuesAgree)
            UndefineScheme();
    }
    if (sameStyle)
        SetStyle(style);
    if (sameSize)
        SetDisplaySize(size);
}

void CmdDisplayStyleAminoAcidChain::SetInitialValues(const TreeRoot* root)
{
    if (root == nullptr)
        return;
    OrdCollection residues;
    OrdCollection chains;
    GetApplicableObjects(*root, residues, chains);
    // Residues take precedence. With neither residues nor chains, ReadFromChains only sets its
    // hint.
    if (residues.GetSize() > 0)
        ReadFromResidues(residues);
    else
        ReadFromChains(chains);
    // The scheme list is built after the values are read and does not depend on whether anything
    // was gathered.
    MakeSchemeList(root, AminoAcidChain::classType, AminoAcid::classType);
}
