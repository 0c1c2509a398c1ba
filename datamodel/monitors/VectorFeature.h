#pragma once
// What the vector features (acceptor, donor, ring-aromatic) share: an arrow
// from a tail point to a head point, two point features under the feature held
// by identifier like the object they follow (the atom, or the ring's plane).
// While that object is there the feature places the points; without it they
// are free and the head stays at the feature's length from the tail.
//
// Not a model class of its own: each feature registers itself directly under
// GeometryMonitor, and names the ends and its stored keys in its own terms.

#include "datamodel/monitors/GeometryMonitor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Orlun_MolecularDataModel {

class PointFeature;

class VectorFeature : public GeometryMonitor {
public:
    // The names of the two points: label suffixes and point types.
    struct EndNames {
        const char* tailSuffix;
        const char* headSuffix;
        const char* tailType;
        const char* headType;
    };
    // The keyed form's keys, in the order they are written.
    struct KeyNames {
        const char* tailPosition;
        const char* headPosition;
        const char* tail;
        const char* head;
        const char* anchor;
        const char* length;
    };

    virtual double GetLength() const;
    virtual void SetLength(double length);

    // The head position.
    Point3d GetXYZ() const override;
    // Follows its object or the points only.
    void SetXYZ(const Point3d& position) override;
    Point3d GetAnnotationXYZ() const override;
    // A cylinder over the first 0.7 of the way from tail to head, a cone over the rest.
    void NormalDisplay(DisplayList3D& list) override;

    void DeepenShallowCopy() override;

    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // GeometryMonitor's, then "Length".
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Length": one finite number.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // The monitor's keys, then those of WriteVectorKeys.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    explicit VectorFeature(double length) : m_length(length) {}
    // Labelled and coloured before the points are made or taken.
    VectorFeature(Object* parent, double length, const char* label, const Color& color);
    VectorFeature(const VectorFeature& other);

    // The live object of that identifier when it is a T (a file may name any class).
    template <typename T>
    static T* Resolve(uint32_t oid)
    {
        Object* object = oid != 0 ? Object::GetObject(oid) : nullptr;
        return object != nullptr && object->IsA(T::classType) ? static_cast<T*>(object) : nullptr;
    }
    // The object when it is a T, else null.
    template <typename T>
    static T* Keep(Base* object)
    {
        return object != nullptr && object->IsA(T::classType) ? static_cast<T*>(object) : nullptr;
    }

    // The anchor when it is live and a T.
    template <typename T>
    T* ResolveAnchor() const
    {
        return Resolve<T>(m_anchor);
    }

    // The object the points follow, when it is there.
    virtual Object* GetAnchor() const = 0;
    // Where the object puts the two ends; false when the points are free.
    virtual bool LocateEnds(Point3d& tail, Point3d& head) = 0;
    // The feature's RegisterObjects, with the anchor taken when it is of the right class.
    virtual void RegisterLinks(PointFeature* tail, PointFeature* head, Base* anchor) = 0;
    virtual const KeyNames& GetKeyNames() const = 0;

    PointFeature* GetTailEnd() const;
    PointFeature* GetHeadEnd() const;
    // Recalculated when stale.
    Point3d GetTailPosition() const;
    Point3d GetHeadPosition() const;

    // The two points made under the feature (head first), labelled after it,
    // typed and put at the two positions, which the feature keeps; fixed
    // points cannot be moved by the user. Returns {tail, head}.
    std::pair<PointFeature*, PointFeature*> MakeEnds(const EndNames& names, const Point3d& tail, const Point3d& head,
                                                    bool fixed);
    // Points read from a file taken under the feature, then typed; with
    // takeLength the length becomes the distance between them.
    void AdoptEnds(const EndNames& names, PointFeature* tail, PointFeature* head, bool takeLength);
    // Resets the three identifiers; watches each given object for moves and keeps its identifier.
    void WatchObjects(PointFeature* tail, PointFeature* head, Object* anchor);

    // Places the points from the anchor, or lets them follow each other while free.
    void Calculate() override;
    bool ShouldDeleteMonitor() const override;

    // Both positions, tail, head, anchor and the length; the binary form after
    // the monitor's and the feature's own fields.
    void SerializeVector(CArchive& ar);
    void WriteVectorKeys(CArchive& ar, int& index);

private:
    // The keyed form's objects {tail, head, anchor}, only during an exchange.
    using Links = std::array<Base*, 3>;
    void PreProcess(bool storing);
    void PostProcess(bool storing);
    // A value of one of the vector's keys; false for any other key.
    bool ReadVectorKey(CArchive& ar, const std::string& key, const Storage* storage);

    double m_length;
    uint32_t m_tailPoint = 0;
    uint32_t m_headPoint = 0;
    uint32_t m_anchor = 0;
    Point3d m_head;
    Point3d m_tail;
    std::unique_ptr<Links> m_links;
};

} // namespace Orlun_MolecularDataModel
