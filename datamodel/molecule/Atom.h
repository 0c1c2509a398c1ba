#pragma once
// The abstract atom: the interface through which the rest of the system reads
// and changes an atom whatever its class (element, charges, hybridization,
// chirality, valence and hydrogens, display sizes, periodic identity), and the
// parts that do not depend on storage: the label, the properties by name and
// their texts, the colour schemes, the picture in each display style, and the
// bonding of whole structures by distance.

#include "core/Color.h"
#include "core/Point3d.h"
#include "core/Rational.h"
#include "datamodel/molecule/Bondable.h"
#include "datamodel/molecule/ElementType.h"
#include "datamodel/molecule/LatticeOffset.h"

#include <string>

namespace Orlun_MolecularDataModel {

class BaseCollection;
class DisplayList3D;
class Element;
class OrdCollection;

class Atom : public Bondable {
    DECLARE_ABSTRACT_MODEL_CLASS(Atom)

public:
    // Stored in one byte by Atom3d; Perceive is never stored: passed to
    // SetHybridization it asks for the perceived value.
    enum HybridizationType : int {
        NoHybridization = 0,
        Sp = 1,
        Sp2 = 2,
        Sp3 = 3,
        SquarePlanar = 4,
        TrigonalBipyramid = 5,
        SquarePyramid = 6,
        TrigonalAntiprism = 7,
        TrigonalPrism = 8,
        Octahedral = 9,
        PentagonalBipyramid = 10,
        SquareAntiprism = 11,
        Perceive = 12,
    };
    // 6 and 7 are marks kept apart from the configuration: "*" and "?".
    enum Chirality : int {
        Undetermined = 0,
        NotStereocentre = 1,
        R = 2,
        S = 3,
        ProR = 4,
        ProS = 5,
        MarkStar = 6,
        MarkQuestion = 7,
    };
    // Which atoms an operation on hydrogens treats (any other value: all).
    enum HydrogenSet : int {
        AllButCarbon = 0,
        CarbonOnly = 1,
        AllAtoms = 2,
    };
    // The object display style of an atom. A "Single" style draws bonds without
    // multiple-bond lines; the atom itself is drawn as in its plain twin.
    enum AtomDisplayStyle : int {
        NoStyle = 0,
        Line = 1,
        Stick = 2,
        BallAndStick = 3,
        CPK = 4,
        Polyhedron = 5,
        LineSingle = 6,
        StickSingle = 7,
        BallAndStickSingle = 8,
        ScaledBallAndStick = 9,
        ScaledBallAndStickSingle = 10,
    };

    // Copies nothing.
    Atom& operator=(const Atom&) { return *this; }

    // The own label; else the element symbol and the index among the parent's
    // children plus 1 ("C12").
    std::string GetLabel() const override;
    // "Element", "Parent Color", "Charge", then the parent's schemes.
    int GetColorSchemes(std::vector<std::string>& schemes) const override;
    // "Element", "Parent Color", "Chirality", "Charge" (names compared without
    // regard to case); other names go to Object.
    void SetColorScheme(const std::string& name) override;
    // "Element", "Hybridization", "PartialCharge", "FormalCharge", "Chirality";
    // other names go to Geometric.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // Geometric's, then the five above.
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Element" by element name, "Hybridization" by its text, "PartialCharge"
    // by number, "Style" by style name; a text that names nothing changes
    // nothing and is refused. "FormalCharge" and "Chirality" are read only.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;
    void NormalDisplay(DisplayList3D& list) override;
    // The selection marker and, without visible bonds, the jack: the bonds'
    // fast pictures draw the rest.
    void FastDisplay(DisplayList3D& list) override;
    // Above the atom's picture: the position raised by the display size + 0.1.
    Point3d GetAnnotationXYZ() const override;

    virtual const Element* GetElement() const = 0;
    virtual std::string GetElementName() const = 0;
    virtual ElementType GetElementType() const = 0;
    virtual int GetAtomicNumber() const = 0;
    virtual std::string GetElementSymbol() const = 0;
    // The partial charge.
    virtual double GetCharge() const = 0;
    virtual void SetCharge(double charge) = 0;
    virtual float GetVDWRadius() const = 0;
    virtual float GetCovalentRadius() const = 0;
    virtual float GetBondingRadius() const = 0;
    virtual Rational GetFormalCharge() const = 0;
    virtual void SetFormalCharge(const Rational& charge) = 0;
    virtual void SetFormalCharge(int numerator, int denominator) = 0;
    virtual void SetElement(ElementType type) = 0;
    virtual void SetElement(const std::string& symbol) = 0;
    // The new element with its colour, a label of its symbol and the atom's
    // index, no formal charge; a terminal atom moves along its bond to the sum
    // of the two covalent radii.
    virtual void ChangeElement(const std::string& symbol);
    virtual float GetMass() const = 0;
    virtual void SetHybridization(HybridizationType hybridization) = 0;
    virtual HybridizationType GetHybridization() const = 0;
    virtual HybridizationType PerceiveHybridization() const = 0;
    virtual int GetValence() const = 0;
    virtual int GetValenceSproutVectors(Point3d::Array& directions) const = 0;
    virtual Chirality GetChirality(bool recalculate) = 0;
    virtual int GetNumLonePairs() const = 0;
    virtual int GetNumHydrogens() const = 0;
    virtual int GetHydrogens(BaseCollection& hydrogens) const = 0;
    virtual int UpdateHydrogens(HydrogenSet set, bool add) = 0;
    virtual void RemoveHydrogens(HydrogenSet set) = 0;
    virtual bool IsHBondDonor() const = 0;
    virtual bool IsHBondAcceptor() const = 0;
    virtual bool IsHeteroatom() const = 0;
    virtual float GetCPKScale() const = 0;
    virtual void SetCPKScale(float scale) = 0;
    virtual float GetBallSize() const = 0;
    virtual void SetBallSize(float size) = 0;
    virtual float GetStickRadius() const = 0;
    virtual void SetStickRadius(float radius) = 0;
    // The radius of the atom's sphere in its display style; 0 in the line styles.
    virtual float GetDisplaySize() const;
    // From GetChirality(true), with the mark of "ChiralityPlus" appended.
    virtual std::string GetChiralityAsString();
    // The text of the perceived hybridization (not of the stored one).
    virtual std::string GetHybridizationAsString() const;
    // By text without regard to case; a text that names none changes nothing.
    virtual void SetHybridizationAsString(const std::string& text);
    // The periodic identity: an ordinary atom is no image of another.
    virtual bool IsPeriodic() const;
    virtual bool IsSymmetric() const;
    virtual short GetSymmetryOperator() const;
    virtual LatticeOffset GetLatticeOffset() const;
    // A single bond to other when the two are within the sum of their bonding
    // radii, not closer than 0.4 (coincident atoms) and not bonded yet;
    // returns the new bond, else null.
    virtual Bond* ConditionalBondAtoms(Atom* other);

    // Sketching, with the builders of Atom3d.
    // Adds to out the atoms of this atom's fragment that lie closer than
    // distance to it, breadth first in bond order; with maxDepth above 0 only
    // those within that many bonds, and the walk goes no further.
    void FindOverlaps(double distance, int maxDepth, OrdCollection& out) const;
    // Ring closure: bonds this atom, when it has hydrogens, to the first atom
    // of that walk that is no hydrogen, not bonded to it yet, has hydrogens
    // and lies within bonding reach (squared distance below 1.2 times the
    // squared sum of the covalent radii). updateHydrogens: both atoms' hydrogens
    // are made again around the new bond.
    void FuseOverlaps(Bond::BondType type, int maxDepth, bool updateHydrogens);
    // Moves the atoms of chain so that chain atom index lands on this atom, its
    // first bond along this atom's first free valence, then merges it into this
    // atom, which takes its element. The chain keeps the atoms that still
    // exist. An index outside the chain changes nothing; the float is not read.
    void FuseChain(OrdCollection& chain, float, int index);

    // Bonds every atom below root to every atom near enough (ConditionalBondAtoms),
    // gives the new bonds the identifiers 1, 2, 3 ... in the order they are
    // made, and returns their number.
    static int ConstructBonds(Object* root);

protected:
    Atom();
    explicit Atom(Object* parent);
    Atom(const Atom& other);

    // The faces of the hull of the neighbours, with more than 3 bonds.
    virtual void DisplayPolyhedron(Color color, unsigned id, DisplayList3D& list);
};

} // namespace Orlun_MolecularDataModel
