/*
 * Steps or clears the formal charge of the selected 3-D atoms, one atom at a time. For each atom,
 * the hydrogen info is recorded, the charge is set, the "FormalCharge" annotation is created and
 * the hydrogens are updated before the next atom is handled.
 */
#include "commands/CmdChangeFormalCharge.h"

#include "datamodel/graphics/AnnotationProperty.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

#include <vector>

using namespace Orlun_MolecularDataModel;

// The long step is narrowed to 32 bits.
CmdChangeFormalCharge::CmdChangeFormalCharge(long step) : m_step(static_cast<int32_t>(step)) {}

CmdChangeFormalCharge::~CmdChangeFormalCharge() = default;

Command* CmdChangeFormalCharge::Copy() const
{
    return new CmdChangeFormalCharge(*this);
}

std::string CmdChangeFormalCharge::GetName() const
{
    return "Change Formal Charge";
}

bool CmdChangeFormalCharge::Do(ChemDoc* doc)
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    std::vector<uint32_t> ids = SelectedIds(*root, Atom3d::classType);

    bool update = doc->GetUpdateHydrogens();
    bool show = update;
    for (uint32_t id : ids) {
        auto* atom = dynamic_cast<Atom3d*>(Object::GetObject(id));
        if (atom == nullptr)
            continue;
        UpdateHydrogenInfo(atom, update, show);
        // Step 0 gives 0; otherwise the step is added to the numerator and the denominator is
        // dropped, so -1 with step 2 gives 1.
        const int charge = m_step == 0 ? 0 : atom->GetFormalCharge().GetNumerator() + m_step;
        atom->SetFormalCharge(Rational(charge, 1));
        AnnotationProperty::Create(atom, "FormalCharge", false);
        // The hydrogens are updated only after the new charge is in place.
        UpdateHydrogens(atom, update, show);
    }
    return true;
}
