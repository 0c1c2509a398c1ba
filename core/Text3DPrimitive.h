#pragma once
// A text at a model position, facing the viewer and moved ZOffset towards
// it. As an annotation the text lives in screen space instead: x and y of
// the position are screen coordinates and it is picked among the 2-D dots.

#include "core/Point3d.h"
#include "core/TextPrimitive.h"

namespace Orlun_MolecularDataModel {

class Text3DPrimitive : public TextPrimitive {
public:
    Text3DPrimitive() = default;
    Text3DPrimitive(const char* text, const Point3d& position, double zOffset, const Color& color, FontFamily family,
                    int size, unsigned int id)
        : TextPrimitive(text, color, family, size, id), m_position(position), m_zOffset(zOffset)
    {
    }
    Text3DPrimitive(const char* text, const Point3d& position, const Color& color, unsigned int id)
        : TextPrimitive(text, color, Helvetica, 8, id), m_position(position)
    {
    }

    const Point3d& GetPosition() const { return m_position; }
    void SetPosition(const Point3d& position) { m_position = position; }
    double GetZOffset() const { return m_zOffset; }
    void SetZOffset(double zOffset) { m_zOffset = zOffset; }
    bool GetIsAnnotation() const { return m_isAnnotation; }
    void SetIsAnnotation(bool isAnnotation) { m_isAnnotation = isAnnotation; }

    // The text fields, position, ZOffset as a double, the annotation flag as
    // a 32-bit int.
    void Serialize(CArchive& ar);

private:
    Point3d m_position;
    double m_zOffset = 0.0;
    bool m_isAnnotation = false;
};

} // namespace Orlun_MolecularDataModel
