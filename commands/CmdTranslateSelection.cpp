/*
 * Moves the document's selected objects. Do gathers them in one walk of the active tree. It shifts
 * each 3-D object that owns its position by the model offset, except new screen annotations, which
 * take the 2-D offset. It moves or widens the selected 2-D objects by the 2-D offset. When few
 * objects moved, it then places the hydrogens of moved heavy atoms and their neighbours again.
 * Create sets the model offset from a script line, Set2DTranslation sets the screen part, and
 * Merge sums both offsets of consecutive steps.
 */
#include "commands/CmdTranslateSelection.h"

#include "commands/MovedObjects.h"
#include "commands/ScriptWords.h"
#include "datamodel/graphics/ScreenAnnotation.h"
#include "datamodel/graphics/TextBoxAnnotation.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/Geometric2d.h"
#include "datamodel/objects/TreeRoot.h"

#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Only atoms that already carry hydrogens are refreshed.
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
    // A null text reads as empty. Missing words leave their offset at 0, and the 2-D offset stays
    // default-built.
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
    // The trailing space keeps this name apart from the view translation's "Translate", and Merge
    // pairs commands by name.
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
    // One walk: the selected objects, the 2-D ones after the others.
    std::vector<Object*> objects;
    std::vector<Object*> objects2d;
    std::vector<Atom*> atoms;
    MovedObjects::VisitActive(*doc->GetTreeRoot(), [&](Object& object) {
        if (!object.IsSelected())
            return true;
        // The Geometric test comes first, so an object of both kinds moves as 3-D only. Atoms are
        // also recorded apart for the hydrogen pass.
        if (object.IsA(Geometric::classType))
            objects.push_back(&object);
        else if (object.IsA(Geometric2d::classType))
            objects2d.push_back(&object);
        if (object.IsA(Atom::classType))
            atoms.push_back(static_cast<Atom*>(&object));
        return true;
    });
    // New screen annotations move in screen space, so they take the 2-D offset with a z of 0.
    const Point3d screenOffset(m_offset2D.GetX(), m_offset2D.GetY(), 0.0);
    for (Object* object : objects) {
        // Objects whose position is not their own are skipped; they follow the objects they derive
        // from.
        if (!MovedObjects::HasOwnPosition(*object))
            continue;
        if (object->IsA(ScreenAnnotation::classType) && !static_cast<ScreenAnnotation*>(object)->GetIsOldAnnotation())
            static_cast<Geometric*>(object)->Translate(screenOffset);
        else
            static_cast<Geometric*>(object)->Translate(m_offset);
    }
    for (Object* object : objects2d) {
        // With resizing on, the x offset changes the width instead of the position: a width of 100
        // and a dx of 12 give 112.
        if (m_resizeTextBox && object->IsA(TextBoxAnnotation::classType)) {
            auto* box = static_cast<TextBoxAnnotation*>(object);
            box->SetBoxWidth(box->GetBoxWidth() + static_cast<float>(m_offset2D.GetX()));
        } else {
            static_cast<Geometric2d*>(object)->Translate(m_offset2D);
        }
    }
    // The count includes objects skipped above; 19 atoms and 1 annotation make 20, which skips the
    // hydrogen pass.
    if (objects.size() + objects2d.size() >= manyObjects)
        return true;
    // Heavy atoms first: placing hydrogens again may delete selected ones.
    std::vector<Atom*> heavy;
    for (Atom* atom : atoms) {
        const Object* molecule = atom->FindAncestor(FilterType(Molecule::classType, Filter::include));
        // Hydrogen atoms and atoms inside a selected molecule are left out; only the remaining
        // atoms and their bonded atoms get hydrogens again.
        if (atom->GetAtomicNumber() != 1 && (molecule == nullptr || !molecule->IsSelected()))
            heavy.push_back(atom);
    }
    for (Atom* atom : heavy) {
        UpdateHydrogensOf(atom);
        // A neighbour bonded to two moved atoms is refreshed once for each of them, and
        // attachments that are not atoms are passed over.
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
    // Both parts add, e.g. (1,0,0) merged with (2,1,0) gives (3,1,0). The resize flag and the
    // point keep this command's values.
    m_offset += newer->m_offset;
    m_offset2D += newer->m_offset2D;
    return true;
}
