/*
 * Gives the query-feature marker its own class name and a type entered in the class-name table
 * with no prototype. Its IsA matches only that type.
 */
#include "datamodel/monitors/QueryFeature.h"

namespace Orlun_MolecularDataModel {

const char QueryFeature::className[] = "XXQueryFeature";
const unsigned QueryFeature::classType = ClassNameTable::AddClass(QueryFeature::className, nullptr);

const char* QueryFeature::GetClassName() const
{
    return className;
}

unsigned QueryFeature::GetClassType() const
{
    return classType;
}

bool QueryFeature::IsA(unsigned type) const
{
    return type == classType;
}

// Accepts any selection and leaves the text unchanged.
bool QueryFeature::SuggestedValue(const OrdCollection&, std::string&)
{
    return true;
}

} // namespace Orlun_MolecularDataModel
