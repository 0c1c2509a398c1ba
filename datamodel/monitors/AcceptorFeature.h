#pragma once
// A hydrogen-bond acceptor of a pharmacophore: an arrow from a tail point on
// the atom to a head point at the feature's length, along the projection of
// the bond or along one of the atom's lone pairs. While the atom is there
// (with a neighbour) the points follow it; without it they are free.

#include "datamodel/monitors/QueryFeature.h"
#include "datamodel/monitors/VectorFeature.h"

#include <cstdint>
#include <string>

namespace Orlun_MolecularDataModel {

class Atom;

class AcceptorFeature : public VectorFeature, public QueryFeature {
    DECLARE_MODEL_CLASS(AcceptorFeature)

public:
    enum Orientation : int32_t {
        Projection = 0,
        FirstLonePair = 1,
        SecondLonePair = 2,
        ThirdLonePair = 3,
    };

    static const Color AcceptorColor;
    static constexpr double defaultLength = 2.4;

    AcceptorFeature() : VectorFeature(defaultLength) {}
    // The feature-creation command: head and tail made under the feature from the atom.
    AcceptorFeature(Object* parent, Atom* atom);
    // The pharmacophore readers: two free points taken under the feature.
    AcceptorFeature(Object* parent, PointFeature* tail, PointFeature* head);

    // One atom selected, an acceptor.
    static bool CanCreate(const OrdCollection& selection);

    virtual Atom* GetAcceptorAtom() const;
    virtual Point3d GetHead() const;
    virtual Point3d GetTail() const;
    virtual PointFeature* GetHeadPoint() const;
    virtual PointFeature* GetTailPoint() const;
    virtual Orientation GetOrientation() const;
    virtual void SetOrientation(Orientation orientation);

    // From the atom and its neighbours; the atom needs a neighbour. A
    // direction the atom lacks sets the orientation to projection.
    void GetHeadAndTailLocations(const Atom* atom, Point3d& head, Point3d& tail);

    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // The vector's, then "Orientation".
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Orientation": any text, by its first word.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // The monitor's form, the orientation, then (object schema 4 on) the vector's.
    void Serialize(CArchive& ar) override;
    // The monitor's keys, the orientation, then the vector's.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

    // The names of "Orientation", in order; an orientation outside them reads as projection.
    static const char* OrientationName(int orientation);

protected:
    AcceptorFeature(const AcceptorFeature& other);

    // Watches each given object for moves (the atom with its neighbours) and keeps its identifier.
    virtual void RegisterObjects(PointFeature* tail, PointFeature* head, Atom* atom);

    Object* GetAnchor() const override;
    bool LocateEnds(Point3d& tail, Point3d& head) override;
    void RegisterLinks(PointFeature* tail, PointFeature* head, Base* anchor) override;
    const KeyNames& GetKeyNames() const override;

private:
    Orientation m_orientation = Projection;
};

} // namespace Orlun_MolecularDataModel
