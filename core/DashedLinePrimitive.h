#pragma once
// A line drawn as a number of dashes, optionally starting with a gap.

#include "core/LinePrimitive.h"

namespace Orlun_MolecularDataModel {

class DashedLinePrimitive : public LinePrimitive {
public:
    DashedLinePrimitive() = default;
    DashedLinePrimitive(const Point3d& end1, const Point3d& end2, const Color& color, int width, int numDashes,
                        bool startBlank, unsigned int id)
        : LinePrimitive(end1, end2, color, width, id), m_numDashes(numDashes), m_startBlank(startBlank)
    {
    }
    DashedLinePrimitive(const Point3d& end1, const Color& color1, const Point3d& end2, const Color& color2,
                        int width, int numDashes, bool startBlank, unsigned int id)
        : LinePrimitive(end1, color1, end2, color2, width, id), m_numDashes(numDashes), m_startBlank(startBlank)
    {
    }

    int GetNumDashes() const { return m_numDashes; }
    void SetNumDashes(int numDashes) { m_numDashes = numDashes; }
    bool GetStartBlank() const { return m_startBlank; }
    void SetStartBlank(bool startBlank) { m_startBlank = startBlank; }

    // The line fields, the number of dashes, the start-blank flag as a byte.
    void Serialize(CArchive& ar);

private:
    int32_t m_numDashes = 10;
    bool m_startBlank = false;
};

} // namespace Orlun_MolecularDataModel
