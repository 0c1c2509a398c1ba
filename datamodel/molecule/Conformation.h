#pragma once
// An alternative set of coordinates for the atoms of one reference object
// (usually a molecule): a conformer of a file, an alternate location of a
// structure, a structure turned about its rotatable bonds. The conformation is
// a child of its reference and holds one point per atom of the reference, in
// the order of the atom list that all conformations of the reference share
// (ConformationInfo); the atoms stay where they are until the conformation is
// applied to them.
//
// The points follow the atoms: atoms added below the reference later (its
// hydrogens) get their current positions, and a save stores the points in the
// reference's tree order, which a read pairs them with again. Deleting a
// listed atom or bond, or the reference, deletes every conformation of the
// reference.
//
// Drawing moves the atoms to the points for the time of the drawing and
// leaves the model as it was, modified bits included.

#include "core/Point3d.h"
#include "datamodel/objects/Object.h"

#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom;
class Bond;
class ConformationInfo;
class DisplayList3D;

class Conformation : public Object {
    DECLARE_MODEL_CLASS(Conformation)

public:
    // A child of reference, in display style 1, holding the atoms' current
    // positions. Without a reference it has no atoms.
    explicit Conformation(Object* reference);
    ~Conformation() override;

    // Takes the other's points when both describe the same reference.
    Conformation& operator=(const Conformation& other);

    // The legacy form: the Object part, the point count (32 bits) and the
    // points.
    void Serialize(CArchive& ar) override;
    // Key "Conformation Points": an array of points, each in an embedded
    // archive. The points pair with the reference's atoms in tree order once
    // the read is complete; a count that differs from the atoms' (a damaged
    // file) is cut, or filled with the atoms' positions.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // Follows the copy of the reference: the points keep their atoms.
    void DeepenShallowCopy() override;
    // Nothing without a reference.
    void Display(DisplayList3D& list) override;
    // The reference's children (other than conformations) drawn at the
    // points, selected when this conformation is, visible all; afterwards the
    // atoms, the selection and the visibility are as they were. Listeners
    // hear the atoms move to the points, not back.
    void NormalDisplay(DisplayList3D& list) override;

    // A copy is made only within a copy of a tree that holds the reference.
    virtual bool ShallowCopyOK() const;

    Object* GetReference() const;
    int GetNumAtoms() const;
    // Null outside 0 .. GetNumAtoms() - 1.
    Atom* GetAtom(int index) const;
    // -1 for an atom that is not listed, and for null.
    int GetIndex(const Atom* atom) const;
    int GetNumBonds() const;
    Bond* GetBond(int index) const;
    int GetIndex(const Bond* bond) const;

    // The origin outside the atoms.
    Point3d GetXYZ(int index) const;
    Point3d GetXYZ(const Atom* atom) const;
    // Copies every point into points, growing it where needed.
    void GetXYZ(Point3d::Array& points) const;
    // Ignored outside the atoms.
    void SetXYZ(int index, const Point3d& point);
    void SetXYZ(const Atom* atom, const Point3d& point);
    // Moves each atom to its point, in list order.
    void ApplyConformationToReference() const;
    // Takes each atom's position.
    void ApplyReferenceToConformation();

    // Turning the bond moves part of the structure without tearing it: no
    // ring bond, no lone atom on either side.
    bool IsBondRotatable(int bond) const;
    // Turns the points of the smaller side of a rotatable bond about the bond
    // by degrees; the atoms do not move. Nothing for any other bond.
    void IncrementBondTorsion(int bond, float degrees);

protected:
    friend class ClassFactory<Conformation>;

    // Targets of loading.
    Conformation();
    // Registers with the other's reference and copies its points.
    Conformation(const Conformation& other);

    // The points become the atoms' current positions.
    void UpdateCoords();

private:
    friend class ConformationInfo;

    // An atom, its identifier, a position for it.
    struct AtomPlace {
        Atom* atom = nullptr;
        uint32_t oid = 0;
        Point3d position;
    };

    // Brings the points to the current atom list (no-op when it is current).
    void Synchronize() const;
    // The listed atoms, in list order.
    std::vector<AtomPlace> GetAtomPlaces() const;
    // Each atom that is still alive goes to its position.
    static void MoveAtoms(const std::vector<AtomPlace>& places);
    // Loading: the points are in the tree order of the complete read; the
    // parent becomes the reference.
    void AttachToParent();
    void WriteLegacy(CArchive& ar);
    void ReadLegacy(CArchive& ar);

    ConformationInfo* m_info = nullptr;
    Point3d::Array m_points;
    // Set by a read: the points follow the reference's atoms in tree order.
    bool m_pointsInTreeOrder = false;
    // Set by a copy: the identifiers of the atoms the points belong to.
    std::vector<uint32_t> m_pendingAtoms;
};

} // namespace Orlun_MolecularDataModel
