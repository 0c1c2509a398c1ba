/*
 * Implements an atom that is an image of a source atom in a crystal: a symmetry image made by one
 * of the cell's operators, a periodic image shifted by whole lattice steps, or a periodic image of
 * a symmetry image. Images are tree children of their source, and periodic images of symmetry
 * images are grandchildren. Chemistry and display queries go to the nearest Atom3d ancestor, with
 * fixed fallbacks when there is none. Positions are found by taking the source into fractional
 * coordinates, applying the operator, adding the offset and converting back. The overloaded makers
 * all end in one that sets the parent, position, operator, offset, style and label.
 */
#include "datamodel/crystal/ReplicateAtom.h"

#include "datamodel/crystal/Cell.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/crystal/SymmetryOp.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/PropertyStorageArchive.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <cmath>
#include <ostream>
#include <vector>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(ReplicateAtom, Atom)

double ReplicateAtom::m_sameCoordTol = 0.19;

namespace {

// These are the storage keys for the three values this class adds. keyCount must equal the number
// of keys written in GetSetObjectProperties.
const char offsetKey[] = "ReplicateAtom Lattice Offset";
const char operatorKey[] = "ReplicateAtom SymmetryOperator";
const char sameCoordTolKey[] = "ReplicateAtom Same CoordTol";
constexpr int keyCount = 3;

// These are the names of the two extra properties. They are matched without regard to case, and
// both are read-only.
const char fractionalName[] = "Fractional XYZ";
const char operatorName[] = "Operator";

// How many bond identifiers each replicate reserves.
constexpr uint32_t bondIdsPerImage = 1000;

// Turns the lattice offset into a point of whole cell steps, added to fractional coordinates
// before converting back.
Point3d OffsetPoint(const LatticeOffset& offset)
{
    return Point3d(offset.GetAt(0), offset.GetAt(1), offset.GetAt(2));
}

// The operator at index, or null when the symmetry has none there.
const SymmetryOp* OperatorAt(const Symmetry* symmetry, int index)
{
    // Index 0 passes this check, so callers that want only symmetry images also test IsSymmetric.
    if (symmetry == nullptr || index < 0 || index >= symmetry->GetNumSymmetryOps())
        return nullptr;
    return symmetry->GetSymmetryOp(index);
}

Point3d Apply(const SymmetryOp& op, const Point3d& f)
{
    Point3d out;
    op.Transform(f, out);
    return out;
}

// A document's tolerance becomes the class-wide one; a negative or infinite
// value, or one that is not a number, leaves it.
void TakeStoredTolerance(double tol)
{
    // NaN already fails the >= test, so isfinite only has to reject positive infinity.
    if (tol >= 0.0 && std::isfinite(tol))
        ReplicateAtom::SetSameCoordTol(tol);
}

// The replicate children of atom, collected before any is deleted.
std::vector<ReplicateAtom*> ReplicateChildren(const Atom* atom)
{
    std::vector<ReplicateAtom*> children;
    for (int i = 0; i < atom->GetNumChildren(); ++i) {
        Object* child = atom->GetChild(i);
        if (child != nullptr && child->IsA(ReplicateAtom::classType))
            children.push_back(static_cast<ReplicateAtom*>(child));
    }
    return children;
}

} // namespace

ReplicateAtom::ReplicateAtom()
{
    // The lambda initialises a function-local static, so the aliases are registered on the first
    // construction only.
    static const bool registered = [this] {
        for (const char* alias : {"PeriodicAtom", "SymmetryAtom", "ReplicateAtom", "Periodic Atom", "Symmetry Atom",
                                  "Replicate Atom"})
            SetCommonName(alias);
        return true;
    }();
    (void)registered;
}

// The tolerance is class-wide and needs no copy.
ReplicateAtom::ReplicateAtom(const ReplicateAtom& other)
    : Atom(other), m_operator(other.m_operator), m_offset(other.m_offset)
{
}

Base* ReplicateAtom::ShallowCopy() const
{
    // An image copied without its source would image nothing.
    const TreeNode* root = GetCopyRoot();
    const Atom3d* source = GetChemicalParent();
    if (root == nullptr || source == nullptr)
        return nullptr;
    // TreeNode::HasAncestor is named to bypass this class's override, whose chemical-parent check
    // has just passed. A null result means the caller leaves the image out of the copy.
    const bool inside = this == root || TreeNode::HasAncestor(root);
    const bool sourceInside = source == root || source->HasAncestor(root);
    return inside && sourceInside ? new ReplicateAtom(*this) : nullptr;
}

std::string ReplicateAtom::GetCommonName() const
{
    // Periodic is tested first, so an image carrying both an operator and an offset reports
    // PeriodicAtom.
    if (IsPeriodic())
        return "PeriodicAtom";
    return IsSymmetric() ? "SymmetryAtom" : "ReplicateAtom";
}

// ---- Parents

Atom3d* ReplicateAtom::GetChemicalParent() const
{
    // Walks up past any intermediate image, such as the symmetry image above a periodic one, to
    // the first Atom3d. The result is null for a detached image.
    for (TreeNode* node = GetParent(); node != nullptr; node = node->GetParent())
        if (node->IsA(Atom3d::classType))
            return static_cast<Atom3d*>(node);
    return nullptr;
}

Atom3d* ReplicateAtom::GetAsymmetricParent() const
{
    return GetChemicalParent();
}

Atom* ReplicateAtom::GetPeriodicParent() const
{
    // A periodic image of symmetry image k gets the source's direct child with operator k, or null
    // if that child is gone. A plain periodic image gets the source. Non-periodic images get null.
    if (!IsPeriodic())
        return nullptr;
    Atom3d* source = GetChemicalParent();
    if (IsSymmetric() && source != nullptr)
        return FindSymmetryAtom(source, m_operator);
    return source;
}

bool ReplicateAtom::HasAncestor(const TreeNode* node) const
{
    // An image cut off from every Atom3d reports no ancestors at all.
    return GetChemicalParent() != nullptr && Atom::HasAncestor(node);
}

bool ReplicateAtom::HasAncestor(unsigned classType) const
{
    return GetChemicalParent() != nullptr && Atom::HasAncestor(classType);
}

bool ReplicateAtom::IsValidParent(TreeNode* node)
{
    Atom3d* source = GetChemicalParent();
    // A detached image, or a null candidate, is allowed. Otherwise the candidate must be the
    // source itself, above it, or below it.
    if (source == nullptr || node == nullptr)
        return true;
    return node == source || source->HasAncestor(node) || node->HasAncestor(source);
}

Cell* ReplicateAtom::FindCellOf(const Object* node)
{
    if (node == nullptr)
        return nullptr;
    return static_cast<Cell*>(node->FindAncestor(FilterType(Cell::classType, Filter::include)));
}

// ---- States

bool ReplicateAtom::IsPeriodic() const
{
    return m_offset.IsPeriodic();
}

bool ReplicateAtom::IsSymmetric() const
{
    // Operator 0 means no symmetry image, and negative values also count as not symmetric.
    return m_operator > 0;
}

bool ReplicateAtom::IsPeriodicPacked() const
{
    // Packed and tiled both need a periodic offset and differ only in whether the parent is
    // clipped. A parentless image is neither.
    const TreeNode* parent = GetParent();
    return IsPeriodic() && parent != nullptr && parent->IsClipped();
}

bool ReplicateAtom::IsPeriodicTiled() const
{
    const TreeNode* parent = GetParent();
    return IsPeriodic() && parent != nullptr && !parent->IsClipped();
}

short ReplicateAtom::GetSymmetryOperator() const
{
    return m_operator;
}

LatticeOffset ReplicateAtom::GetLatticeOffset() const
{
    return m_offset;
}

void ReplicateAtom::SetLatticeOffset(const LatticeOffset& offset)
{
    m_offset = offset;
}

bool ReplicateAtom::SameOffset(const LatticeOffset& offset) const
{
    return m_offset.IsSame(offset);
}

void ReplicateAtom::SetSameCoordTol(double tol)
{
    // The setting is class-wide, so it changes position matching for every image.
    m_sameCoordTol = tol;
}

double ReplicateAtom::GetSameCoordTol()
{
    return m_sameCoordTol;
}

// ---- Chemistry of the chemical parent

const Element* ReplicateAtom::GetElement() const
{
    if (const Atom3d* source = GetChemicalParent())
        return source->GetElement();
    return ElementFactory::GetElementFactory()->FindElement("?");
}

std::string ReplicateAtom::GetElementName() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetElementName() : "????";
}

ElementType ReplicateAtom::GetElementType() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetElementType() : ElementType(0);
}

int ReplicateAtom::GetAtomicNumber() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetAtomicNumber() : 0;
}

std::string ReplicateAtom::GetElementSymbol() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetElementSymbol() : "??";
}

double ReplicateAtom::GetCharge() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetCharge() : 0.0;
}

void ReplicateAtom::SetCharge(double charge)
{
    // Setters write through to the source, so the change shows on the source and on every image of
    // it. A detached image ignores them.
    if (Atom3d* source = GetChemicalParent())
        source->SetCharge(charge);
}

float ReplicateAtom::GetVDWRadius() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetVDWRadius() : 0.0f;
}

float ReplicateAtom::GetCovalentRadius() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetCovalentRadius() : 0.0f;
}

float ReplicateAtom::GetBondingRadius() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetBondingRadius() : 0.0f;
}

Rational ReplicateAtom::GetFormalCharge() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetFormalCharge() : Rational(0, 1);
}

void ReplicateAtom::SetFormalCharge(const Rational& charge)
{
    if (Atom3d* source = GetChemicalParent())
        source->SetFormalCharge(charge);
}

void ReplicateAtom::SetFormalCharge(int numerator, int denominator)
{
    if (Atom3d* source = GetChemicalParent())
        source->SetFormalCharge(numerator, denominator);
}

void ReplicateAtom::SetElement(ElementType type)
{
    if (Atom3d* source = GetChemicalParent())
        source->SetElement(type);
}

void ReplicateAtom::SetElement(const std::string& symbol)
{
    if (Atom3d* source = GetChemicalParent())
        source->SetElement(symbol);
}

float ReplicateAtom::GetMass() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetMass() : 0.0f;
}

void ReplicateAtom::SetHybridization(HybridizationType hybridization)
{
    if (Atom3d* source = GetChemicalParent())
        source->SetHybridization(hybridization);
}

Atom::HybridizationType ReplicateAtom::GetHybridization() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetHybridization() : NoHybridization;
}

Atom::HybridizationType ReplicateAtom::PerceiveHybridization() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->PerceiveHybridization() : NoHybridization;
}

int ReplicateAtom::GetValence() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetValence() : 0;
}

int ReplicateAtom::GetValenceSproutVectors(Point3d::Array& directions) const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetValenceSproutVectors(directions) : 0;
}

Atom::Chirality ReplicateAtom::GetChirality(bool recalculate)
{
    Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetChirality(recalculate) : NotStereocentre;
}

int ReplicateAtom::GetNumLonePairs() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetNumLonePairs() : 0;
}

int ReplicateAtom::GetNumHydrogens() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetNumHydrogens() : 0;
}

int ReplicateAtom::GetHydrogens(BaseCollection& hydrogens) const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetHydrogens(hydrogens) : 0;
}

int ReplicateAtom::UpdateHydrogens(HydrogenSet set, bool add)
{
    Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->UpdateHydrogens(set, add) : 0;
}

void ReplicateAtom::RemoveHydrogens(HydrogenSet set)
{
    if (Atom3d* source = GetChemicalParent())
        source->RemoveHydrogens(set);
}

bool ReplicateAtom::IsHBondDonor() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr && source->IsHBondDonor();
}

bool ReplicateAtom::IsHBondAcceptor() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr && source->IsHBondAcceptor();
}

bool ReplicateAtom::IsHeteroatom() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr && source->IsHeteroatom();
}

float ReplicateAtom::GetCPKScale() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetCPKScale() : 0.0f;
}

void ReplicateAtom::SetCPKScale(float scale)
{
    if (Atom3d* source = GetChemicalParent())
        source->SetCPKScale(scale);
}

float ReplicateAtom::GetBallSize() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetBallSize() : 0.0f;
}

void ReplicateAtom::SetBallSize(float size)
{
    if (Atom3d* source = GetChemicalParent())
        source->SetBallSize(size);
}

float ReplicateAtom::GetStickRadius() const
{
    const Atom3d* source = GetChemicalParent();
    return source != nullptr ? source->GetStickRadius() : 0.0f;
}

void ReplicateAtom::SetStickRadius(float radius)
{
    if (Atom3d* source = GetChemicalParent())
        source->SetStickRadius(radius);
}

// ---- Making images

bool ReplicateAtom::MakeSymmetric(Atom* parent, int op, Cell* cell)
{
    if (parent == nullptr)
        return false;
    SetParent(parent);
    if (cell == nullptr)
        cell = FindCellOf(parent);
    if (cell == nullptr)
        return false;
    const SymmetryOp* symmetryOp = OperatorAt(cell->GetSymmetry(), op);
    if (symmetryOp == nullptr)
        return false;
    // Worked example: in a cubic 10 Å cell, a parent at (1,0,0) is fractional (0.1,0,0). An
    // operator x → -x gives (-0.1,0,0), which converts back to (-1,0,0).
    const Point3d cartesian = Apply(*symmetryOp, parent->GetXYZ() * cell->GetCartToFrac()) * cell->GetFracToCart();
    return MakeSymmetric(parent, op, cell, cartesian, LatticeOffset());
}

bool ReplicateAtom::MakeSymmetric(Atom* parent, int op, Cell* cell, SymmetryOp* symmetryOp,
                                  const Point3d& fractional, const Matrix3x3& fracToCart)
{
    if (symmetryOp == nullptr)
        return false;
    // The fractional position and the matrix come precomputed, so building all images of one atom
    // costs one transform per operator.
    return MakeSymmetric(parent, op, cell, Apply(*symmetryOp, fractional) * fracToCart, LatticeOffset());
}

bool ReplicateAtom::MakeSymmetric(Atom* parent, int op, Cell* cell, const Point3d& cartesian,
                                  const LatticeOffset& offset)
{
    // Every failure returns before SetParent, so a caller may delete an image that failed here
    // without touching the tree.
    if (parent == nullptr)
        return false;
    if (cell == nullptr)
        cell = FindCellOf(parent);
    if (cell == nullptr)
        return false;
    SetParent(parent);
    SetXYZ(cartesian);
    m_operator = static_cast<int16_t>(op);
    m_offset = offset;
    SetDisplayStyle(parent->GetDisplayStyle());
    SetColor(parent->GetColor());
    // The label is the parent's label, '#' and the operator, e.g. C1#3.
    Object::SetLabel(NumberText::Format("%s#%d", parent->GetLabel().c_str(), op));
    // The lattice offset was set to the default above, and the cell is told that symmetry images
    // exist.
    cell->SetReplicateHint(Cell::SymmetryHint);
    return true;
}

bool ReplicateAtom::MakePeriodic(Atom* base, const LatticeOffset& offset, Cell* cell)
{
    if (base == nullptr)
        return false;
    if (cell == nullptr)
        cell = FindCellOf(base);
    if (cell == nullptr)
        return false;
    // Worked example: a base at fractional (0.1,0.2,0.3) with offset (1,0,-1) is placed at
    // (1.1,0.2,-0.7) before conversion.
    return MakePeriodic(base, offset, cell, base->GetXYZ() * cell->GetCartToFrac(), cell->GetFracToCart());
}

bool ReplicateAtom::MakePeriodic(Atom* base, const LatticeOffset& offset, Cell* cell, const Point3d& fractional,
                                 const Matrix3x3& fracToCart)
{
    return MakePeriodic(base, offset, cell, (fractional + OffsetPoint(offset)) * fracToCart);
}

bool ReplicateAtom::MakePeriodic(Atom* base, const LatticeOffset& offset, Cell* cell, const Point3d& cartesian)
{
    if (base == nullptr)
        return false;
    if (cell == nullptr)
        cell = FindCellOf(base);
    if (cell == nullptr)
        return false;
    SetParent(base);
    SetXYZ(cartesian);
    // The stored offset is the sum of the requested offset and the base's own offset. The base's
    // operator carries over, so a periodic image of symmetry image 3 keeps operator 3.
    m_offset = offset + base->GetLatticeOffset();
    m_operator = base->GetSymmetryOperator();
    SetDisplayStyle(base->GetDisplayStyle());
    SetColor(base->GetColor());
    std::string label;
    if (const Atom3d* source = GetChemicalParent()) {
        const std::string name = source->GetLabel();
        // The label shows the requested offset, not the sum, e.g. O2@1,0,0 or, with operator 3,
        // O2#3@1,0,0. A detached image gets an empty label.
        const int i = offset.GetAt(0);
        const int j = offset.GetAt(1);
        const int k = offset.GetAt(2);
        label = m_operator == 0 ? NumberText::Format("%s@%d,%d,%d", name.c_str(), i, j, k)
                                : NumberText::Format("%s#%d@%d,%d,%d", name.c_str(), m_operator, i, j, k);
    }
    Object::SetLabel(label);
    // The hint depends on whether the base is clipped.
    cell->SetReplicateHint(base->IsClipped() ? Cell::PeriodicClippedHint : Cell::PeriodicShownHint);
    return true;
}

// ---- Coordinates

void ReplicateAtom::SetPeriodicCoord(const Point3d& f, const Matrix3x3& fracToCart)
{
    // f must already be the source's fractional position; the shift comes from this image's own
    // offset.
    SetXYZ((f + OffsetPoint(m_offset)) * fracToCart);
}

void ReplicateAtom::SetSymmetricCoord(const Point3d& f, const Matrix3x3& fracToCart, Symmetry* symmetry)
{
    // A null symmetry or an out-of-range operator leaves the position unchanged.
    if (const SymmetryOp* op = OperatorAt(symmetry, m_operator))
        SetXYZ(Apply(*op, f) * fracToCart);
}

void ReplicateAtom::SetSymmetricCoord(const Point3d& f, const Matrix3x3& fracToCart, Symmetry* symmetry,
                                      const LatticeOffset& offset)
{
    // This overload adds the offset that is passed in, not this image's stored offset.
    if (const SymmetryOp* op = OperatorAt(symmetry, m_operator))
        SetXYZ((Apply(*op, f) + OffsetPoint(offset)) * fracToCart);
}

void ReplicateAtom::GetCrystalCoordinate(Point3d& fractional, const Cell* cell) const
{
    if (cell == nullptr)
        cell = FindCellOf(this);
    // With no cell found, the output becomes the origin rather than keeping its old value.
    fractional = cell != nullptr ? GetXYZ() * cell->GetCartToFrac() : Point3d(0, 0, 0);
}

void ReplicateAtom::UpdateCoordinate(const Cell* cell)
{
    if (cell == nullptr)
        cell = FindCellOf(this);
    const auto* parent = static_cast<const Object*>(GetParent());
    // Only a Geometric parent has a position to follow. For a periodic image of a symmetry image,
    // the parent is that symmetry image, whose position already includes the operator.
    if (cell == nullptr || parent == nullptr || !parent->IsA(Geometric::classType))
        return;
    const Point3d f = static_cast<const Geometric*>(parent)->GetXYZ() * cell->GetCartToFrac();
    // Periodic is tested first, so an image that has both an offset and an operator only shifts
    // its parent's position.
    if (IsPeriodic())
        SetXYZ((f + OffsetPoint(m_offset)) * cell->GetFracToCart());
    else if (const SymmetryOp* op = OperatorAt(cell->GetSymmetry(), m_operator); op != nullptr && IsSymmetric())
        SetXYZ(Apply(*op, f) * cell->GetFracToCart());
}

void ReplicateAtom::SetCrystalCoordinate(Atom3d& atom, const Point3d& fractional, const Cell* cell)
{
    // A null cell leaves the atom unchanged.
    if (cell != nullptr)
        atom.SetXYZ(fractional * cell->GetFracToCart());
}

void ReplicateAtom::UpdateCoords(const Atom* atom, const Cell* cell)
{
    if (cell != nullptr)
        UpdateCoords(atom, cell, cell->GetFracToCart(), cell->GetCartToFrac(), cell->GetSymmetry());
}

void ReplicateAtom::UpdateCoords(const Atom* atom, const Cell*, const Matrix3x3& fracToCart,
                                 const Matrix3x3& cartToFrac, const Symmetry* symmetry)
{
    if (atom == nullptr)
        return;
    // The source's fractional position is computed once for all of its images.
    const Point3d f = atom->GetXYZ() * cartToFrac;
    auto place = [&](Object& object) {
        if (!object.IsA(ReplicateAtom::classType))
            return false;
        auto& image = static_cast<ReplicateAtom&>(object);
        const Point3d shift = OffsetPoint(image.m_offset);
        // A symmetric image whose operator index the symmetry lacks keeps its old position.
        if (!image.IsSymmetric()) {
            image.SetXYZ((f + shift) * fracToCart);
        } else if (const SymmetryOp* op = OperatorAt(symmetry, image.m_operator)) {
            image.SetXYZ((Apply(*op, f) + shift) * fracToCart);
        }
        // Returning false keeps the walk going over every descendant. The finders below return
        // true to take a match.
        return false;
    };
    // The images are the atom's children and, for periodic images of its
    // symmetry images, grandchildren: the walk of a whole subtree is kept for
    // the few images that have any.
    for (int i = 0; i < atom->GetNumChildren(); ++i) {
        Object* child = atom->GetChild(i);
        if (child == nullptr || !child->IsA(ReplicateAtom::classType))
            continue;
        place(*child);
        // A periodic image of symmetry image k carries operator k and its own offset. Placing it
        // from the source's f therefore gives the operator's result plus the shift, the same as
        // shifting its parent.
        if (child->GetNumChildren() > 0)
            child->VisitDescendents(place);
    }
}

void ReplicateAtom::ConstructSymmetryAtoms(const Atom* atom, Cell* cell, const Matrix3x3& fracToCart,
                                           const Matrix3x3& cartToFrac, const Symmetry* symmetry)
{
    if (atom == nullptr || symmetry == nullptr)
        return;
    auto* parent = const_cast<Atom*>(atom);
    const Point3d f = atom->GetXYZ() * cartToFrac;
    // The loop starts at 1 because operator 0 does not make a symmetry image. A failed image was
    // never attached, so deleting it is all the cleanup needed.
    for (int op = 1; op < symmetry->GetNumSymmetryOps(); ++op) {
        auto* image = new ReplicateAtom;
        if (!image->MakeSymmetric(parent, op, cell, symmetry->GetSymmetryOp(op), f, fracToCart))
            delete image;
    }
}

// ---- Finding and removing

ReplicateAtom* ReplicateAtom::FindReplicateAtom(const Atom* atom, short op, const LatticeOffset& offset)
{
    if (atom == nullptr)
        return nullptr;
    // Only direct children are compared, on exact operator and offset, so a periodic image under a
    // symmetry image is not found here.
    for (ReplicateAtom* image : ReplicateChildren(atom))
        if (image->m_operator == op && image->m_offset.IsSame(offset))
            return image;
    return nullptr;
}

ReplicateAtom* ReplicateAtom::FindReplicateAtom(const Atom* atom, Point3d& cartesian)
{
    if (atom == nullptr)
        return nullptr;
    // An image passed in is replaced by its source, so the search covers every image of that
    // source, children and grandchildren.
    if (atom->IsA(ReplicateAtom::classType) && (atom->IsSymmetric() || atom->IsPeriodic()))
        if (const Atom3d* source = static_cast<const ReplicateAtom*>(atom)->GetChemicalParent())
            atom = source;
    return static_cast<ReplicateAtom*>(atom->VisitDescendents([&](Object& object) {
        // The first image in walk order within the class-wide tolerance of the given position
        // wins.
        return object.IsA(ReplicateAtom::classType) &&
               static_cast<ReplicateAtom&>(object).GetXYZ().Compare(cartesian, m_sameCoordTol);
    }));
}

ReplicateAtom* ReplicateAtom::FindPeriodicAtom(const Atom* atom, const LatticeOffset& offset)
{
    if (atom == nullptr)
        return nullptr;
    // The wanted operator is the one atom itself carries. Asking from symmetry image k finds
    // periodic images with operator k, which matches how MakePeriodic copies the base's operator.
    const short op = atom->GetSymmetryOperator();
    return static_cast<ReplicateAtom*>(atom->VisitDescendents([&](Object& object) {
        if (!object.IsA(ReplicateAtom::classType))
            return false;
        const auto& image = static_cast<ReplicateAtom&>(object);
        return image.IsPeriodic() && image.m_operator == op && image.m_offset.IsSame(offset);
    }));
}

ReplicateAtom* ReplicateAtom::FindSymmetryAtom(const Atom* atom, short op)
{
    if (atom == nullptr)
        return nullptr;
    for (ReplicateAtom* image : ReplicateChildren(atom))
        if (image->IsSymmetric() && image->m_operator == op)
            return image;
    return nullptr;
}

void ReplicateAtom::DeleteImages(Atom* atom, bool symmetric)
{
    for (ReplicateAtom* image : ReplicateChildren(atom)) {
        // Symmetry images first lose their own periodic children and are then deleted. In periodic
        // mode, only direct periodic children go.
        if (symmetric ? image->IsSymmetric() : image->IsPeriodic()) {
            if (symmetric)
                RemoveAllPeriodicChildren(image);
            delete image;
        }
    }
}

bool ReplicateAtom::RemoveAllPeriodicChildren(Atom* atom)
{
    if (atom == nullptr)
        return false;
    const int before = atom->GetNumChildren();
    DeleteImages(atom, false);
    // Success is judged by a change in the child count.
    return atom->GetNumChildren() != before;
}

bool ReplicateAtom::RemoveAllSymmetryChildren(Atom3d* atom)
{
    if (atom == nullptr)
        return false;
    const int before = atom->GetNumChildren();
    DeleteImages(atom, true);
    return atom->GetNumChildren() != before;
}

bool ReplicateAtom::VerifyPeriodicParent(const Atom* atom)
{
    if (atom == nullptr)
        return false;
    // A real atom can always be a periodic base. An image can be one only if it is a symmetry
    // image or a packed periodic one.
    if (atom->IsA(Atom3d::classType))
        return true;
    if (!atom->IsA(ReplicateAtom::classType))
        return false;
    const auto* image = static_cast<const ReplicateAtom*>(atom);
    return image->IsSymmetric() || image->IsPeriodicPacked();
}

bool ReplicateAtom::IsValidParent(const Atom* atom, int kind)
{
    // Only kind 2 qualifies, and the atom must also be visible.
    return atom != nullptr && atom->IsVisible() && kind == 2 && VerifyPeriodicParent(atom);
}

// ---- Bonds

void ReplicateAtom::ConstructBonds(Atom* atom)
{
    if (atom == nullptr)
        return;
    // Each bond of atom to neighbour n is mirrored onto this image, bonding it to n's image with
    // this image's offset.
    for (int i = 0; i < atom->GetNumBonds(); ++i) {
        Bondable* attached = atom->GetAttached(i);
        if (attached == nullptr || !attached->IsA(Atom::classType))
            continue;
        auto* neighbour = static_cast<Atom*>(attached);
        // On a clipped image, neighbours whose class differs from atom's are skipped.
        if (IsClipped() && neighbour->GetClassType() != atom->GetClassType())
            continue;
        short op = m_operator;
        // If this image shares atom's operator but the neighbour came from another operator at the
        // same offset, the partner uses the neighbour's operator. For example, atom with operator
        // 2 bonded to a neighbour with operator 5, both at (0,0,0), looks for operator 5.
        if (m_operator == atom->GetSymmetryOperator() && m_operator != neighbour->GetSymmetryOperator() &&
            atom->GetLatticeOffset().IsSame(neighbour->GetLatticeOffset()))
            op = neighbour->GetSymmetryOperator();
        ReplicateAtom* image = FindReplicateAtom(neighbour, op, m_offset);
        // The bond is skipped when the partner image is missing or when this image is already
        // bonded to it or to the neighbour.
        if (image == nullptr || IsBonded(image) || IsBonded(neighbour))
            continue;
        Bond* bond = MakeBond(image, Bond::Single);
        if (bond == nullptr)
            continue;
        // Unsigned, so that a large identifier wraps instead of overflowing.
        bond->SetID(static_cast<int32_t>(static_cast<uint32_t>(GetID()) * bondIdsPerImage + static_cast<uint32_t>(i)));
        // Without an original bond at index i, the new bond keeps the Single type set by MakeBond.
        if (const Bond* original = atom->GetBond(i)) {
            bond->SetType(original->GetType());
            bond->SetOrder(original->GetOrder());
            bond->SetDisplayStyle(original->GetDisplayStyle());
            bond->SetIsInRing(original->IsInRing());
        }
    }
}

// ---- Properties

ObjectProperty ReplicateAtom::GetPropertyAsObjectProperty(const std::string& name) const
{
    // The fractional position is computed on demand from the current position and the nearest
    // cell.
    if (EqualsNoCase(name, fractionalName)) {
        Point3d f;
        GetCrystalCoordinate(f, nullptr);
        return ObjectProperty(fractionalName, f, ObjectProperty::Readable, ObjectProperty::Point3dProperty);
    }
    if (EqualsNoCase(name, operatorName))
        return ObjectProperty(operatorName, GetPropertyAsString(name), ObjectProperty::Readable,
                              ObjectProperty::PlainProperty);
    return Atom::GetPropertyAsObjectProperty(name);
}

int ReplicateAtom::GetProperties(ObjectProperty::Array& properties) const
{
    Atom::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty(fractionalName));
    properties.push_back(GetPropertyAsObjectProperty(operatorName));
    // The result is the array's size after appending, not the number of entries added.
    return static_cast<int>(properties.size());
}

std::string ReplicateAtom::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, fractionalName)) {
        Point3d f;
        GetCrystalCoordinate(f, nullptr);
        // The format has four decimals and a trailing space, e.g. "0.1000 0.2000 0.3000 ".
        return NumberText::Format("%.4f %.4f %.4f ", f.GetX(), f.GetY(), f.GetZ());
    }
    if (EqualsNoCase(name, operatorName)) {
        // Periodic or non-symmetric images show the operator and offset, e.g. "3 (1,0,0)". Pure
        // symmetry images show the operator only.
        if (IsPeriodic() || !IsSymmetric())
            return NumberText::Format("%d (%d,%d,%d)", m_operator, m_offset.GetAt(0), m_offset.GetAt(1),
                                      m_offset.GetAt(2));
        return NumberText::Format("%d", m_operator);
    }
    return Atom::GetPropertyAsString(name);
}

bool ReplicateAtom::SetPropertyFromString(const std::string& name, const std::string& value)
{
    // Both values follow from the tree and the position, so neither can be set by name.
    if (EqualsNoCase(name, fractionalName) || EqualsNoCase(name, operatorName))
        return false;
    return Atom::SetPropertyFromString(name, value);
}

void ReplicateAtom::Print(std::ostream& os) const
{
    os << "Replicate Atom: coord=(" << GetXYZ() << ")   ";
    // An image with both an operator and an offset prints as symmetric, without its offset.
    if (IsSymmetric())
        os << "SYMMETRIC  Operator=" << m_operator << "\n";
    else
        os << "PERIODIC  Offset= [" << m_offset.GetAt(0) << " " << m_offset.GetAt(1) << " " << m_offset.GetAt(2)
           << "]\n";
}

// ---- Persistence

void ReplicateAtom::Serialize(CArchive& ar)
{
    // The object form is read, never written.
    if (ar.IsStoring())
        return;
    // The read order is fixed: base atom, offset, a 32-bit operator, then a tolerance when the
    // schema is neither unset nor 1.
    Atom::Serialize(ar);
    LatticeOffset offset;
    offset.Serialize(ar);
    int32_t op = 0;
    ar >> op;
    const uint32_t schema = ar.GetObjectSchema();
    if (schema != CArchive::schemaUnset && schema != 1) {
        double tolerance = 0;
        ar >> tolerance;
        // The tolerance is class-wide, so the last document loaded sets it for all images.
        TakeStoredTolerance(tolerance);
    }
    // The fields are assigned only after every read, and the operator is narrowed to 16 bits.
    m_offset = offset;
    m_operator = static_cast<int16_t>(op);
}

void ReplicateAtom::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                           Storage* storage)
{
    // When storing, the base properties are written first, then the offset as an embedded archive,
    // the operator as a short and the class-wide tolerance.
    if (mode == modeValue && ar.IsStoring()) {
        Atom::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageArchive offset;
        offset.WriteEmbeddedArchive([this](CArchive& inner) { m_offset.Serialize(inner); });
        Storage::WriteProperty(ar, index, offsetKey, offset);
        Storage::WriteProperty(ar, index, operatorKey, Storage::ShortStorage, m_operator);
        Storage::WriteProperty(ar, index, sameCoordTolKey, Storage::DoubleStorage, m_sameCoordTol);
        return;
    }
    if (mode == modeValue) {
        // When reading, the value is dispatched on key, and keys not owned here go to Atom.
        if (key == offsetKey) {
            LatticeOffset offset;
            storage->GetArchive().ReadEmbeddedArchive(ar, [&](CArchive& inner) { offset.Serialize(inner); });
            m_offset = offset;
        } else if (key == operatorKey) {
            m_operator = storage->GetNumber<int16_t>();
        } else if (key == sameCoordTolKey) {
            TakeStoredTolerance(storage->GetNumber<double>());
        } else {
            Atom::GetSetObjectProperties(ar, mode, index, key, storage);
        }
        return;
    }
    Atom::GetSetObjectProperties(ar, mode, index, key, storage);
    // In count mode, the three keys written above are added to the base class's count.
    if (mode == modeCount)
        index += keyCount;
}

} // namespace Orlun_MolecularDataModel
