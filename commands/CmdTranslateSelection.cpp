#include "commands/CmdTranslateSelection.h"

#include "commands/ScriptWords.h"
#include "datamodel/graphics/ScreenAnnotation.h"
#include "datamodel/graphics/TextBoxAnnotation.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/Geometric2d.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

void UpdateHydrogensOf(Atom* atom)
{
    if (atom->GetNumHydrogens() > 0)
        atom->UpdateHydrogens(Atom::AllAtoms, false);
}

} // namespace

CmdTranslateSelection::CmdTranslateSelection(const Point3d& offset) : m_offset(offset) {}

CmdTranslateSelection::CmdTranslateSelection(float x, float y, float z) : m_offset(x, y, z) {}

CmdTranslateSelection::~CmdTranslateSelection() = default;

Command* CmdTranslateSelection::Create(const char* args)
{
    std::string rest = args != nullptr ? args : "";
    double offset[3] = {0.0, 0.0, 0.0};
    for (double& value : offset)
        ScriptWords::ToNumber(ScriptWords::NextWord(rest), value);
    return new CmdTranslateSelection(Point3d(offset[0], offset[1], offset[2]));
}

Command* CmdTranslateSelection::Copy() const
{
    return new CmdTranslateSelection(*this);
}

std::string CmdTranslateSelection::GetName() const
{
    return "Translate ";
}

void CmdTranslateSelection::Set2DTranslation(float dx, float dy)
{
    m_offset2D = Point2d(dx, dy);
}

void CmdTranslateSelection::Set2DTranslation(const Point2d& offset, const Point2d& point, bool resizeTextBox)
{
    m_offset2D = offset;
    m_point2D = point;
    m_resizeTextBox = resizeTextBox;
}

bool CmdTranslateSelection::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    TreeRoot* root = doc->GetTreeRoot();
    OrdCollection objects;
    root->GetSelectionSet(objects, Geometric::classType, TreeRoot::allObjects);
    root->GetSelectionSet(objects, Geometric2d::classType, TreeRoot::allObjects);
    const Point3d screenOffset(m_offset2D.GetX(), m_offset2D.GetY(), 0.0);
    for (int i = 0; i < objects.GetSize(); ++i) {
        Object* object = objects[i];
        if (!object->IsActive())
            continue;
        if (object->IsA(Geometric2d::classType)) {
            if (m_resizeTextBox && object->IsA(TextBoxAnnotation::classType)) {
                auto* box = static_cast<TextBoxAnnotation*>(object);
                box->SetBoxWidth(box->GetBoxWidth() + static_cast<float>(m_offset2D.GetX()));
            } else {
                static_cast<Geometric2d*>(object)->Translate(m_offset2D);
            }
        } else if (object->IsA(ScreenAnnotation::classType) &&
                   !static_cast<ScreenAnnotation*>(object)->GetIsOldAnnotation()) {
            static_cast<Geometric*>(object)->Translate(screenOffset);
        } else {
            static_cast<Geometric*>(object)->Translate(m_offset);
        }
    }
    if (objects.GetSize() >= manyObjects)
        return true;
    // Heavy atoms first: placing hydrogens again may delete selected ones.
    OrdCollection selected;
    root->GetSelectionSet(selected, Atom::classType, TreeRoot::allObjects);
    std::vector<Atom*> atoms;
    for (int i = 0; i < selected.GetSize(); ++i) {
        auto* atom = static_cast<Atom*>(selected[i]);
        const Object* molecule = atom->FindAncestor(FilterType(Molecule::classType, Filter::include));
        if (atom->GetAtomicNumber() != 1 && (molecule == nullptr || !molecule->IsSelected()))
            atoms.push_back(atom);
    }
    for (Atom* atom : atoms) {
        UpdateHydrogensOf(atom);
        for (int n = 0; n < atom->GetNumBonds(); ++n)
            if (Bondable* neighbour = atom->GetAttached(n); neighbour != nullptr && neighbour->IsA(Atom::classType))
                UpdateHydrogensOf(static_cast<Atom*>(neighbour));
    }
    return true;
}

bool CmdTranslateSelection::Merge(const Command* other)
{
    if (other == nullptr || other->GetName() != GetName())
        return false;
    const auto* newer = dynamic_cast<const CmdTranslateSelection*>(other);
    if (newer == nullptr)
        return false;
    m_offset += newer->m_offset;
    m_offset2D += newer->m_offset2D;
    return true;
}
