/*
 * Implements the chain node: it registers as a model class derived from Geometric, hands property
 * queries straight to Object so that Geometric's are skipped, and keeps the secondary-structure
 * flag as a plain, unstored member.
 */
#include "datamodel/molecule/Chain.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Chain, Geometric)

Chain::Chain(Object* parent) : Geometric(parent) {}

ObjectProperty Chain::GetPropertyAsObjectProperty(const std::string& name) const
{
    return Object::GetPropertyAsObjectProperty(name);
}

int Chain::GetProperties(ObjectProperty::Array& properties) const
{
    return Object::GetProperties(properties);
}

bool Chain::GetSecondaryStructureDefined() const
{
    return m_secondaryStructureDefined;
}

void Chain::SetSecondaryStructureDefined(bool defined)
{
    m_secondaryStructureDefined = defined;
}

} // namespace Orlun_MolecularDataModel
