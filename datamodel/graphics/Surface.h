#pragma once
// The base of molecular surfaces: a monitor over the atoms a surface covers,
// with a transparency flag, a wire-mesh flag and the two lazily served flags
// "regenerate" (rebuild the mesh before its next use) and "recolour".
// Moving the atoms does not rebuild a surface, and a surface stays when its
// atoms are deleted.

#include "datamodel/monitors/Monitor.h"

#include <string>

namespace Orlun_MolecularDataModel {

class Surface : public Monitor {
    DECLARE_ABSTRACT_MODEL_CLASS(Surface)

public:
    Surface();
    Surface(Object* parent, const OrdCollection& atoms);

    // Also makes the scheme "Custom" and raises recolour.
    void SetColor(const Color& color) override;

    bool GetTransparent() const { return m_transparent; }
    void SetTransparent(bool transparent) { m_transparent = transparent; }
    bool GetDisplayAsWireMesh() const { return m_wireMesh; }
    void SetDisplayAsWireMesh(bool wireMesh) { m_wireMesh = wireMesh; }

    // Geometric's, then "Transparency" and "Display As WireMesh" ("True" or
    // "False"; set true by "true" in any case, false by any other text).
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // Monitor's form, then transparent (a byte).
    void Serialize(CArchive& ar) override;
    // Keys "Surface Transparent" and "Surface WireMesh" (bool).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    Surface(const Surface& other) = default;

    bool GetRegenerate() const { return m_regenerate; }
    void SetRegenerate(bool regenerate) { m_regenerate = regenerate; }
    bool GetRecolor() const { return m_recolor; }
    void SetRecolor(bool recolor) { m_recolor = recolor; }

    // False: a surface outlives its atoms.
    bool ShouldDeleteMonitor() const override;

private:
    bool m_transparent = true;
    bool m_wireMesh = false;
    bool m_regenerate = true;
    bool m_recolor = false;
};

} // namespace Orlun_MolecularDataModel
