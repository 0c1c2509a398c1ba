/*
 * Gives the selected 3-D atoms a new element. The selection is taken as object ids so that a
 * marker replaced mid-loop can have its slot rewritten with the new atom's id. After each atom has
 * been converted and unselected, rings are perceived once over the molecules touched, and then a
 * second pass over the ids updates hydrogens.
 */
#include "commands/CmdChangeElement.h"

#include "core/OIDArray.h"
#include "datamodel/graphics/AnnotationProperty.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Head.h"
#include "datamodel/molecule/RGroup.h"
#include "datamodel/molecule/Tail.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

#include <cctype>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Heads, tails and R-groups are treated as placeholders rather than real atoms.
bool IsMarker(const Atom* atom)
{
    return atom->IsA(Head::classType) || atom->IsA(Tail::classType) || atom->IsA(RGroup::classType);
}

// A charge label reads as a sign followed by a digit.
bool IsChargeLabel(const std::string& text)
{
    // "+2" and "-1" match; "+", "+a" and "2+" do not.
    return text.size() >= 2 && (text[0] == '+' || text[0] == '-') &&
           std::isdigit(static_cast<unsigned char>(text[1])) != 0;
}

void DeleteChargeLabels(Atom* atom)
{
    // The labels are gathered first, so the index walk over the children is finished before any
    // label is deleted.
    std::vector<Object*> labels;
    for (int i = 0; i < atom->GetNumChildren(); ++i) {
        Object* child = atom->GetChild(i);
        if (child != nullptr && child->IsA(AnnotationProperty::classType) && IsChargeLabel(child->GetLabel()))
            labels.push_back(child);
    }
    for (Object* label : labels)
        delete label;
}

// A new atom of the element where the marker is, bonded singly to each of its
// neighbours; the marker is deleted.
Atom3d* ReplaceMarker(Atom3d* marker, const std::string& element)
{
    // The new atom is placed under the marker's parent, at the marker's position and with its
    // display style.
    auto* atom = new Atom3d(marker->GetParent(), element.c_str());
    atom->SetXYZ(marker->GetXYZ());
    for (int i = 0; i < marker->GetNumBonds(); ++i)
        atom->MakeBond(marker->GetAttached(i), Bond::Single);
    atom->SetDisplayStyle(marker->GetDisplayStyle());
    // The marker is deleted only after its bonds have been copied, because the neighbours are read
    // from it.
    delete marker;
    return atom;
}

} // namespace

CmdChangeElement::CmdChangeElement(const std::string& element) : m_element(element) {}

CmdChangeElement::~CmdChangeElement() = default;

Command* CmdChangeElement::Copy() const
{
    return new CmdChangeElement(*this);
}

std::string CmdChangeElement::GetName() const
{
    return "Change Element";
}

bool CmdChangeElement::Do(ChemDoc* doc)
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    // Ids rather than pointers are kept, so an object that is gone by the time it is reached is
    // skipped at the lookup.
    std::vector<uint32_t> ids = SelectedIds(*root, Atom3d::classType);

    bool update = doc->GetUpdateHydrogens();
    bool show = update;
    std::vector<Object*> molecules;
    for (uint32_t& id : ids) {
        auto* atom = dynamic_cast<Atom3d*>(Object::GetObject(id));
        if (atom == nullptr)
            continue;
        UpdateHydrogenInfo(atom, update, show);
        if (IsMarker(atom)) {
            atom = ReplaceMarker(atom, m_element);
            // The slot is rewritten so that the hydrogen pass further down reaches the replacement
            // and not the deleted marker.
            id = atom->GetOID();
        } else {
            atom->ChangeElement(m_element);
            // Hybridization is perceived again for the new element.
            atom->SetHybridization(atom->PerceiveHybridization());
            if (atom->HasProperty("nLP"))
                atom->RemoveProperty("nLP");
            DeleteChargeLabels(atom);
        }
        molecules.push_back(FindContainer(atom));
        // The atom and all its bonds lose selection; with m_element "H", each of those bonds also
        // becomes single.
        atom->UnSelect(false);
        for (int i = 0; i < atom->GetNumBonds(); ++i) {
            Bond* bond = atom->GetBond(i);
            bond->UnSelect(false);
            if (m_element == "H")
                bond->SetType(Bond::Single);
        }
    }
    PerceiveRings(molecules);
    for (uint32_t id : ids)
        if (auto* atom = dynamic_cast<Atom*>(Object::GetObject(id)))
            UpdateHydrogens(atom, update, show);
    return true;
}
