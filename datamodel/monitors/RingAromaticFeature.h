#pragma once
// An aromatic ring of a pharmacophore: an arrow from a centroid point at the
// ring's centre to a normal point at the feature's length along the ring
// plane's normal. The feature owns a plane monitor over the ring atoms and the
// two points, all held by identifier. While the plane is there the points
// follow it; without it they are free and the normal point stays at the
// length from the centroid point.

#include "datamodel/monitors/GeometryMonitor.h"
#include "datamodel/monitors/QueryFeature.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Orlun_MolecularDataModel {

class PlaneMonitor;
class PointFeature;

class RingAromaticFeature : public GeometryMonitor, public QueryFeature {
    DECLARE_MODEL_CLASS(RingAromaticFeature)

public:
    static const Color RingAromaticColor;
    static constexpr double defaultLength = 3.0;

    RingAromaticFeature() = default;
    // The feature-creation command: the plane over the selection and both points made under the feature.
    RingAromaticFeature(Object* parent, const OrdCollection& selection);
    // The pharmacophore readers: two free points taken under the feature.
    RingAromaticFeature(Object* parent, PointFeature* centroid, PointFeature* normal);

    // Two objects or more, the atoms among them (one at least) sp2 and in a ring.
    static bool CanCreate(const OrdCollection& selection);

    virtual PlaneMonitor* GetRingAromaticPlane() const;
    virtual Point3d GetNormal() const;
    virtual Point3d GetCentroid() const;
    virtual PointFeature* GetNormalPoint() const;
    virtual PointFeature* GetCentroidPoint() const;
    virtual double GetLength() const;
    virtual void SetLength(double length);

    // From the plane's centre and normal; nothing without a plane.
    void GetNormalAndCentroidLocations(PlaneMonitor* plane, Point3d& normal, Point3d& centroid) const;

    // The normal position.
    Point3d GetXYZ() const override;
    // Follows the plane or the points only.
    void SetXYZ(const Point3d& position) override;
    Point3d GetAnnotationXYZ() const override;
    void NormalDisplay(DisplayList3D& list) override;

    void DeepenShallowCopy() override;

    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // GeometryMonitor's, then "Length".
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Length": one finite number.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // The monitor's form, both positions, centroid, normal, plane and the length.
    void Serialize(CArchive& ar) override;
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    RingAromaticFeature(const RingAromaticFeature& other);

    void Calculate() override;
    bool ShouldDeleteMonitor() const override;
    // The feature alone may be copied: a plane left behind makes a free copy.
    bool ShallowCopyOK() const override;
    // Watches each given object for moves and keeps its identifier.
    virtual void RegisterObjects(PointFeature* centroid, PointFeature* normal, PlaneMonitor* plane);

private:
    // The keyed form's objects {centroid, normal, plane}, only during an exchange.
    using Links = std::array<Base*, 3>;
    void PreProcess(bool storing);
    void PostProcess(bool storing);

    double m_length = defaultLength;
    uint32_t m_centroidPoint = 0;
    uint32_t m_normalPoint = 0;
    uint32_t m_plane = 0;
    Point3d m_normal;
    Point3d m_centroid;
    std::unique_ptr<Links> m_links;
};

} // namespace Orlun_MolecularDataModel
