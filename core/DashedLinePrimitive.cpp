/*
 * Archives a dashed line as its line fields followed by the dash settings.
 */
#include "core/DashedLinePrimitive.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void DashedLinePrimitive::Serialize(CArchive& ar)
{
    LinePrimitive::Serialize(ar);
    if (ar.IsLoading()) {
        uint8_t startBlank;
        // Any non-zero byte loads as true.
        ar >> m_numDashes >> startBlank;
        m_startBlank = startBlank != 0;
    } else {
        ar << m_numDashes << static_cast<uint8_t>(m_startBlank ? 1 : 0);
    }
}

} // namespace Orlun_MolecularDataModel
