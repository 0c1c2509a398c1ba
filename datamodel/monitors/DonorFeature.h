#pragma once
// A hydrogen-bond donor of a pharmacophore, built on the polar hydrogen: an
// arrow from a tail point on the atom to a head point at the feature's length,
// straight away from the atom's neighbours. The two points are children of the
// feature, held by identifier like the atom. While the atom is there the
// points follow it; without it they are free and the head stays at the length
// from the tail.

#include "datamodel/monitors/GeometryMonitor.h"
#include "datamodel/monitors/QueryFeature.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Orlun_MolecularDataModel {

class Atom;
class PointFeature;

class DonorFeature : public GeometryMonitor, public QueryFeature {
    DECLARE_MODEL_CLASS(DonorFeature)

public:
    static const Color DonorColor;
    static constexpr double defaultLength = 2.4;

    DonorFeature() = default;
    // The feature-creation command: head and tail made under the feature from the atom.
    DonorFeature(Object* parent, Atom* atom);
    // The pharmacophore readers: two free points taken under the feature.
    DonorFeature(Object* parent, PointFeature* tail, PointFeature* head);

    // One atom selected: a donor hydrogen.
    static bool CanCreate(const OrdCollection& selection);

    virtual Atom* GetDonorAtom() const;
    virtual Point3d GetHead() const;
    virtual Point3d GetTail() const;
    virtual PointFeature* GetHeadPoint() const;
    virtual PointFeature* GetTailPoint() const;
    virtual double GetLength() const;
    virtual void SetLength(double length);

    // From the atom and its neighbours; an atom without any points along (1, 1, 1).
    void GetHeadAndTailLocations(const Atom* atom, Point3d& head, Point3d& tail);

    // The head position.
    Point3d GetXYZ() const override;
    // Follows the atom or the points only.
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

    // The monitor's form, then (object schema 4 on) both positions, tail,
    // head, atom and the length.
    void Serialize(CArchive& ar) override;
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    DonorFeature(const DonorFeature& other);

    void Calculate() override;
    bool ShouldDeleteMonitor() const override;
    // The feature alone may be copied: an atom left behind makes a free copy.
    bool ShallowCopyOK() const override;
    // Watches each given object for moves (the atom with its neighbours) and keeps its identifier.
    virtual void RegisterObjects(PointFeature* tail, PointFeature* head, Atom* atom);

private:
    // The keyed form's objects {tail, head, atom}, only during an exchange.
    using Links = std::array<Base*, 3>;
    void PreProcess(bool storing);
    void PostProcess(bool storing);

    double m_length = defaultLength;
    uint32_t m_tailPoint = 0;
    uint32_t m_headPoint = 0;
    uint32_t m_atom = 0;
    Point3d m_head;
    Point3d m_tail;
    std::unique_ptr<Links> m_links;
};

} // namespace Orlun_MolecularDataModel
