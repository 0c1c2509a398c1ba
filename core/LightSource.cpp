/*
 * Writes a light as colour, position and enabled byte, and reads the same three back only from
 * schema 7 on.
 */
#include "core/LightSource.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

LightSource::LightSource() : m_position(0.0, 0.0, 1.0), m_color(Color::White()), m_enabled(false) {}

LightSource::LightSource(const Point3d& position, const Color& color, bool enabled)
    : m_position(position), m_color(color), m_enabled(enabled)
{
}

void LightSource::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_color.Serialize(ar);
        ar << m_position;
        ar << static_cast<unsigned char>(m_enabled ? 1 : 0);
        return;
    }
    // Unsigned: the unset schema (all bits set) reads on.
    if (ar.GetObjectSchema() < 7)
        return;
    // The values go into locals and are assigned only after all three are read, so a throw
    // part-way leaves the light unchanged; any nonzero byte means on.
    Color color;
    Point3d position;
    unsigned char enabled;
    color.Serialize(ar);
    ar >> position >> enabled;
    m_color = color;
    m_position = position;
    m_enabled = enabled != 0;
}

} // namespace Orlun_MolecularDataModel
