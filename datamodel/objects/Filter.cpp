/*
 * Supplies the shared parts of filters: owned copies made through the virtual Copy, and the
 * include or exclude reading of a test result.
 */
#include "datamodel/objects/Filter.h"

namespace Orlun_MolecularDataModel {

Filter::~Filter() = default;

std::unique_ptr<Filter> Filter::CopyOf(const Filter* filter)
{
    return std::unique_ptr<Filter>(filter != nullptr ? filter->Copy() : nullptr);
}

bool Filter::PostProcess(bool result) const
{
    // Exclude mode inverts the result, so an object the test rejects passes.
    return m_mode == include ? result : !result;
}

} // namespace Orlun_MolecularDataModel
