#pragma once
// One light of a scene: a direction (the light sits at infinity along it), a
// colour and an on flag.

#include "core/Color.h"
#include "core/Point3d.h"

class CArchive;

namespace Orlun_MolecularDataModel {

class LightSource {
public:
    // Along +z, white, off.
    LightSource();
    LightSource(const Point3d& position, const Color& color, bool enabled);
    LightSource(const LightSource&) = default;
    LightSource& operator=(const LightSource&) = default;
    virtual ~LightSource() = default;

    Point3d GetPosition() const { return m_position; }
    void SetPosition(const Point3d& position) { m_position = position; }
    Color GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    // Colour word, position, enabled byte. Writing always writes them; reading
    // reads them only from object schema 7 on, where an unset schema counts as
    // the current one (the rule of GraphicsAttributes, so that a form written
    // with the schema unset reads back with it unset). Below 7 the light keeps
    // its values.
    void Serialize(CArchive& ar);

private:
    Point3d m_position;
    Color m_color;
    bool m_enabled;
};

} // namespace Orlun_MolecularDataModel
