#pragma once
// The molecular surface of a set of atoms: a closed triangle mesh built by
// display style (1 solvent, 2 soft, 3 and above van der Waals; only 1 to 3
// are drawn), coloured by a scheme, with its enclosed volume and area. Where
// the open mode bit of its style is set, the mesh is cut open where atoms
// outside the set touch it. Rebuilds and recolours wait for the next drawing,
// copy, store or volume query, and run in the no-modify scope.

#include "core/Color.h"
#include "core/TriangleMeshPrimitive.h"
#include "datamodel/graphics/Surface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom;

class SolidSurface : public Surface {
    DECLARE_MODEL_CLASS(SolidSurface)

public:
    static constexpr double defaultProbeRadius = 1.4;
    // Shown in place of a solvent or open surface whose probe radius would
    // keep the build busy for minutes.
    static constexpr const char* probeRadiusTooLargeMessage =
        "The probe radius is too large for a surface over this many atoms: the surface is not built.";
    // The reason a property change to such a radius is refused.
    static constexpr const char* probeRadiusRefusedMessage =
        "The probe radius is too large for a surface over this many atoms: the radius is left as it was.";

    SolidSurface();
    SolidSurface(Object* parent, const OrdCollection& atoms);
    ~SolidSurface() override;

    double GetProbeRadius() const { return m_probeRadius; }
    // A radius that builds no surface (not above 0, not a number, beyond
    // single precision) is ignored; the surface command offers a narrower range.
    void SetProbeRadius(double radius);
    // Whether a solvent surface over the atoms with this radius is built;
    // one past the work the builder can finish is not, nor an open surface of
    // any style (its opening searches as far).
    bool IsProbeRadiusWithinReach(double radius) const;
    void SetDisplayStyle(int style) override;
    // Always raises regenerate.
    void SetDisplayStyle(int style, unsigned classType, bool recurse, bool selectedOnly) override;

    std::string GetColorScheme() const override { return m_colorScheme; }
    void SetColorScheme(const std::string& name) override;
    // "Parent Color", "Electrostatic Potential", "Atom Charge", "Atom Color".
    int GetColorSchemes(std::vector<std::string>& schemes) const override;

    const TriangleMeshPrimitive& GetTriangleMesh() const { return m_mesh; }
    const std::vector<Color>& GetMappedColors() const { return m_mappedColors; }
    float GetVolume() const { return m_volume; }
    float GetArea() const { return m_area; }
    bool HasMappedColors() const { return m_hasMappedColors; }

    // The open mode bit of styles 1 to 3 (style 0 has none).
    bool CheckOpenSurface(int style) const;
    void EnableOpenSurface(int style);
    void DisableOpenSurface(int style);
    unsigned GetOpenMode() const { return m_openMode; }
    // The atoms outside the set found near it for opening, while they live.
    int GetNumNeighboringAtoms() const { return static_cast<int>(m_neighboringAtoms.size()); }

    void NormalDisplay(DisplayList3D& list) override;
    void FastDisplay(DisplayList3D& list) override;

    // Move the mesh only (normals by the linear part); a later rebuild starts
    // from the atoms again. Both raise Geometric's eventMoved.
    void Translate(const Point3d& delta) override;
    void Transform(const Matrix4x4& m) override;
    // The first mesh vertex, else the Geometric position.
    Point3d GetXYZ() const override;
    Point3d GetAnnotationXYZ() const override;

    // Surface's, then "Volume", "Surface Area" ("%f", read-only; a pending
    // rebuild runs first) and "Probe Radius" ("%.2f"; a radius out of reach
    // is refused, the surface left as it is).
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;
    std::string GetPropertyRefusal(const std::string& name, const std::string& value) const override;

    // Storing serves a pending rebuild first. Surface's form, then the probe
    // radius (double), the mapped-colours flag (byte), the scheme (text),
    // volume and area (floats) and the mesh; object schema 1 or unset holds
    // the display style (int32) and probe radius instead of the five fields.
    void Serialize(CArchive& ar) override;
    // The "SolidSurface ..." keys: probe radius, mapped colours, colour
    // scheme, volume, area, triangle mesh and open mode.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // After loading (storing false): the loaded mesh is used as it is, its
    // vertex colours are the mapped colours, and an empty mesh that should
    // show something is rebuilt.
    void PostProcess(bool storing);

protected:
    // Serves pending work first; the copy has no neighbouring atoms.
    SolidSurface(const SolidSurface& other);

    void SetHasMappedColors(bool mapped) { m_hasMappedColors = mapped; }
    void RegenerateMesh();
    void RecolorMesh();
    void DisplaySurface(DisplayList3D& list);

private:
    // Rebuilds and recolours when flagged, in the no-modify scope.
    void ServePending();
    // The monitored items that are atoms, in order.
    std::vector<const Atom*> MonitoredAtoms() const;
    void FindNeighboringAtoms(const std::vector<const Atom*>& atoms);
    void ClearNeighboringAtoms();
    void OpenSurface();
    // Serves pending work and puts the mapped colours on the vertices.
    void PrepareForStoring();
    static void NeighborDestroyed(Event& event);

    double m_probeRadius = defaultProbeRadius;
    TriangleMeshPrimitive m_mesh;
    std::vector<Color> m_mappedColors;
    bool m_hasMappedColors = false;
    std::string m_colorScheme = "Custom";
    float m_volume = 0.0f;
    float m_area = 0.0f;
    // By identifier: a destroyed atom is withdrawn by its event.
    std::vector<uint32_t> m_neighboringAtoms;
    unsigned m_openMode = 0;
    // The last rebuild left the solvent surface out: its radius is out of reach.
    bool m_probeRadiusRefused = false;
};

} // namespace Orlun_MolecularDataModel
