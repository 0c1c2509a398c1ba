// Atoms and bonds in the keyed and the legacy stored forms: round trips, and
// archives whose bond arrays and bond ends do not agree, which must fail and
// leave nothing behind.

#include "AtomTestSupport.h"
#include "KeyedArchiveSupport.h"

#include "datamodel/objects/ClassFrame.h"
#include "datamodel/objects/ClassHierarchy.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "platform/CArchive.h"
#include "platform/CObArray.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;
using namespace KeyedTest;

// A molecule with every stored field of atoms and bonds set somewhere.
std::unique_ptr<Object> MakeMolecule()
{
    auto root = std::make_unique<Object>();
    // The molecule is child 0 of root, which is where Describe looks.
    Object* molecule = new Object(root.get());
    molecule->SetLabel("mol");
    Atom3d* c = NewAtom(*molecule, "C", 0, 0, 0);
    Atom3d* o = NewAtom(*molecule, "O", 1.2, 0, 0);
    Atom3d* n = NewAtom(*molecule, "N", -1.4, 0.3, 0);
    Atom3d* fe = NewAtom(*molecule, "Fe", 0, 3, 0);
    c->SetCharge(0.35);
    o->SetColor(Color(1, 2, 3));
    o->SetCPKScale(0.8f);
    n->SetBallSize(0.3f);
    n->SetStickRadius(0.15f);
    n->SetFormalCharge(1, 1);
    n->SetLabel("N1");
    fe->SetHybridization(Atom::Octahedral);
    // Three bonds cover the bond fields: a double bond with a solid wedge, a ring bond with order
    // 2.3 set by hand, and a dative bond with lattice offset (-1, 2, 0).
    Bond* co = c->MakeBond(o, Bond::Double);
    co->SetWedge(Bond::SolidWedge);
    Bond* cn = n->MakeBond(c, Bond::Single);
    cn->SetIsInRing(true);
    cn->SetOrder(2.3);
    fe->MakeBond(c, LatticeOffset(-1, 2, 0), Bond::Dative);
    o->SetClipped(true);
    c->SetClipped(true);
    return root;
}

// Every atom and bond of the molecule with its stored fields, one per line.
std::string Describe(const Object& root)
{
    const Object* molecule = root.GetChild(0);
    std::vector<const Object*> children;
    for (int i = 0; i < molecule->GetNumChildren(); ++i)
        children.push_back(molecule->GetChild(i));
    // Gives an object's position among the molecule's children. An object that is not a child
    // gives the number of children.
    auto indexOf = [&](const Object* object) {
        return std::to_string(std::find(children.begin(), children.end(), object) - children.begin());
    };
    std::string text = molecule->GetLabel() + "\n";
    for (const Object* child : children) {
        if (child->IsA(Atom3d::classType)) {
            const auto* atom = static_cast<const Atom3d*>(child);
            text += atom->GetLabel() + " " + atom->GetPropertyAsString("XYZ") + " " +
                    atom->GetPropertyAsString("PartialCharge") + " " + atom->GetPropertyAsString("FormalCharge") +
                    " h" + std::to_string(atom->GetHybridization()) + " c" +
                    std::to_string(atom->GetColor().GetRGB()) + " " + std::to_string(atom->GetCPKScale()) + " " +
                    std::to_string(atom->GetBallSize()) + " " + std::to_string(atom->GetStickRadius()) +
                    (atom->IsClipped() ? " clipped" : "") + " bonds";
            for (int i = 0; i < atom->GetNumBonds(); ++i) {
                text += " " + indexOf(atom->GetBond(i));
                // Flags a bond that an atom lists but that does not end at that atom.
                if (atom->GetBond(i)->GetAtom1() != atom && atom->GetBond(i)->GetAtom2() != atom)
                    text += "(not ending here)";
            }
        } else {
            const auto* bond = static_cast<const Bond*>(child);
            int i = 0, j = 0, k = 0;
            bond->GetLatticeOffset().Get(&i, &j, &k);
            text += "bond " + indexOf(bond->GetAtom1()) + "-" + indexOf(bond->GetAtom2()) + " " +
                    bond->GetOrderName() + " " + bond->GetPropertyAsString("Order") + " w" +
                    std::to_string(bond->GetWedge()) + (bond->IsInRing() ? " ring" : "") + " offset " +
                    std::to_string(i) + "," + std::to_string(j) + "," + std::to_string(k) +
                    (bond->IsClipped() ? " clipped" : "");
        }
        text += "\n";
    }
    return text;
}

// The schema defaults to 8; the schema-1 test passes 1.
Bytes WriteLegacy(const CObject& object, uint32_t schema = 8)
{
    return ArchiveBytes::Store([&](CArchive& ar) { ar.WriteObject(&object); }, schema);
}

// Reads one object of class Object or a derived one. Exceptions from the read propagate to the
// caller, and a completed read is returned owned.
std::unique_ptr<Object> ReadLegacy(const Bytes& bytes)
{
    std::unique_ptr<Object> object;
    ArchiveBytes::Load(bytes, [&](CArchive& ar) {
        object.reset(static_cast<Object*>(ar.ReadObject(&Object::runtimeClass)));
    });
    return object;
}

TEST(MoleculeArchive, TheKeyedFormKeepsEveryField)
{
    const auto molecule = MakeMolecule();
    const Bytes bytes = WriteKeyed(*molecule);
    std::unique_ptr<Base> back(ReadKeyed(bytes));
    ASSERT_NE(back, nullptr);
    // Equal descriptions mean every listed field and every link by child position survived.
    EXPECT_EQ(Describe(static_cast<Object&>(*back)), Describe(*molecule));
    // The periodic bond and the order set by hand came back (Describe shows
    // both), and so did the bonds without them.
    EXPECT_NE(Describe(*molecule).find("offset -1,2,0"), std::string::npos);
    EXPECT_NE(Describe(*molecule).find("2.30"), std::string::npos);
}

TEST(MoleculeArchive, TheLegacyFormKeepsEveryField)
{
    const auto molecule = MakeMolecule();
    const auto back = ReadLegacy(WriteLegacy(*molecule));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Describe(*back), Describe(*molecule));
}

TEST(MoleculeArchive, CutAnywhereFailsAndLeavesNothing)
{
    const auto molecule = MakeMolecule();
    const Bytes keyed = WriteKeyed(*molecule);
    const Bytes legacy = WriteLegacy(*molecule);
    // Every prefix shorter than the whole archive, including the empty one, must throw and leave
    // no object created during the read alive.
    for (size_t cut = 0; cut < legacy.size(); ++cut) {
        const uint32_t from = NextOID();
        EXPECT_THROW(ReadLegacy(Bytes(legacy.begin(), legacy.begin() + static_cast<std::ptrdiff_t>(cut))),
                     CArchiveException)
            << cut;
        EXPECT_EQ(AliveSince(from), 0) << cut;
    }
    for (size_t cut = 0; cut < keyed.size(); ++cut) {
        const uint32_t from = NextOID();
        // The delete frees an object if a read wrongly returns one, so the throw check does not
        // leak.
        EXPECT_THROW(delete ReadKeyed(Bytes(keyed.begin(), keyed.begin() + static_cast<std::ptrdiff_t>(cut))),
                     CArchiveException)
            << cut;
        EXPECT_EQ(AliveSince(from), 0) << cut;
    }
}

// Links of a hand-made structure: a root with atoms a, b, c (bondable objects)
// and bonds x, y among its children, in any combination.
struct Links {
    std::vector<int> bondsOf[3];      // each atom's stored bond array: 0 = x, 1 = y, -1 = null, 9 = atom b, 8 = root
    // With these default ends (x joins a and b, y joins b and c), a sound structure lists x on a,
    // x and y on b, and y on c.
    int ends[2][2] = {{0, 1}, {1, 2}}; // x and y: atoms by index, -1 = none, 8 = root
};

struct LinkCase {
    const char* name;
    Links links;
    // True when the read must succeed.
    bool sound;
};

// gtest prints a parameter with this, so failures show the case name.
void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

// For example, "an entry not ending at its holder" has atom a list y, which joins b and c. "A bond
// its end does not list" has b list only y, although x ends at b.
const std::vector<LinkCase> linkCases = {
    {"sound", {{{0}, {0, 1}, {1}}}, true},
    {"sound, the stored order differs from the reading order", {{{0}, {1, 0}, {1}}}, true},
    {"a null entry", {{{0, -1}, {0, 1}, {1}}}, false},
    {"an entry that is no bond", {{{0, 9}, {0, 1}, {1}}}, false},
    {"an entry not ending at its holder", {{{0, 1}, {0, 1}, {1}}}, false},
    {"a bond listed twice", {{{0}, {0, 1, 0}, {1}}}, false},
    {"a bond its end does not list", {{{0}, {1}, {1}}}, false},
    {"a bond without atom 2", {{{0}, {1}, {1}}, {{0, -1}, {1, 2}}}, false},
    {"a bond without atoms", {{{}, {1}, {1}}, {{-1, -1}, {1, 2}}}, false},
    {"a bond from an atom to itself", {{{0, 0}, {1}, {1}}, {{0, 0}, {1, 2}}}, false},
    {"a bond to an object that carries no bonds", {{{0}, {1}, {1}}, {{0, 8}, {1, 2}}}, false},
};

// ---- Keyed form: records written with the keys of the classes.

class FakeKeyed : public Base {
public:
    // Writes records under the class keys of Object, Bondable and Bond, so ReadKeyed builds real
    // objects whose links are whatever the structure gives.
    enum Kind { root, atom, bond };
    using Pointer = Base*;
    explicit FakeKeyed(Kind kind) : m_kind(kind) {}

    void BuildClassHierarchy(ClassHierarchy& hierarchy) const override
    {
        // Every kind carries Base, TreeNode and Object. Atoms and bonds add Geometric and then
        // Bondable or Bond.
        for (const char* name : {"Base", "TreeNode", "Object"})
            hierarchy.AddClass(name);
        if (m_kind != root) {
            hierarchy.AddClass("Geometric");
            hierarchy.AddClass(m_kind == atom ? "Bondable" : "Bond");
        }
    }
    void SetCurrentClassHierarchy() const override
    {
        ClassHierarchy::SetAsCurrentClass(m_kind == root ? "Object" : m_kind == atom ? "Bondable" : "Bond");
    }
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string&, Storage*) override
    {
        if (mode == modeCount)
            index += m_kind == root ? 2 : m_kind == atom ? 3 : 4;
        if (mode != modeValue || !ar.IsStoring())
            return;
        PropertyStorageObject parent(m_parent);
        Storage::WriteProperty(ar, index, "Parent", parent);
        const int children = Storage::WriteArrayProperty(ar, index, "Children", static_cast<int>(m_children.size()));
        for (FakeKeyed* child : m_children) {
            PropertyStorageObject value(child);
            Storage::WriteElement(ar, children, value);
        }
        if (m_kind == atom) {
            const int bonds = Storage::WriteArrayProperty(ar, index, "Bond Array", static_cast<int>(m_refs.size()));
            for (Base* bond : m_refs) {
                PropertyStorageObject value(bond);
                Storage::WriteElement(ar, bonds, value);
            }
        } else if (m_kind == bond) {
            // FakeStructure always gives a bond two entries, one per end, with null standing for a
            // missing end.
            PropertyStorageObject atom1(m_refs[0]);
            Storage::WriteProperty(ar, index, "Atom1", atom1);
            PropertyStorageObject atom2(m_refs[1]);
            Storage::WriteProperty(ar, index, "Atom2", atom2);
        }
    }

    Kind m_kind;
    FakeKeyed* m_parent = nullptr;
    std::vector<FakeKeyed*> m_children;
    std::vector<Base*> m_refs; // an atom's bonds, a bond's two atoms
};

// ---- Legacy form: records of the classes' names with their member layouts.

class FakeLegacy : public CObject {
public:
    // Writes records under class names with their member layouts. atom3dSchema1 writes an atom
    // under the XXAtom3d name at schema 1.
    enum Kind { root, atom, bond, atom3dSchema1 };
    using Pointer = CObject*;
    explicit FakeLegacy(Kind kind) : m_kind(kind) {}

    const CRuntimeClass* GetRuntimeClass() const override
    {
        static const CRuntimeClass rootClass("XXObject", 0, modelClassSchema, nullptr, &CObject::runtimeClass);
        static const CRuntimeClass atomClass("XXBondable", 0, modelClassSchema, nullptr, &CObject::runtimeClass);
        static const CRuntimeClass bondClass("XXBond", 0, modelClassSchema, nullptr, &CObject::runtimeClass);
        static const CRuntimeClass oldAtomClass("XXAtom3d", 0, 1, nullptr, &CObject::runtimeClass);
        const CRuntimeClass* classes[] = {&rootClass, &atomClass, &bondClass, &oldAtomClass};
        // The array's order follows the Kind enumerators.
        return classes[m_kind];
    }
    void Serialize(CArchive& ar) override
    {
        const bool old = m_kind == atom3dSchema1;
        // Writes parent, then the children as one array object, or null when there are none.
        ar.WriteObject(m_parent);
        m_array.m_objects.assign(m_children.begin(), m_children.end());
        ar.WriteObject(m_children.empty() ? nullptr : &m_array);
        ar << uint8_t{0} << uint8_t{1} << uint8_t{0};
        // Fixed values fill the shared fields. 0x112233 is the colour the schema-1 test reads
        // back.
        ar << int32_t{0} << int32_t{0x112233} << std::string() << int32_t{0} << uint8_t{0} << uint8_t{1};
        if (m_kind == root)
            return;
        if (m_kind == bond) {
            ar << int32_t{0} << int32_t{0} << int32_t{0};
            ar.WriteObject(m_refs[0]);
            ar.WriteObject(m_refs[1]);
            ar << int32_t{Bond::Single} << int32_t{0} << 1.0f << uint8_t{0};
            return;
        }
        // Schema 1 writes the coordinates as doubles, later schemas as floats; both hold (1, 2,
        // 3).
        if (old)
            ar << 1.0 << 2.0 << 3.0;
        else
            ar << 1.0f << 2.0f << 3.0f;
        // A count, then one reference per listed bond, in stored order.
        ar.WriteCount(static_cast<uint32_t>(m_refs.size()));
        for (const CObject* bond : m_refs)
            ar.WriteObject(bond);
        // Fields that only the schema-1 atom writes.
        if (old)
            ar << int32_t{6} << int32_t{3} << 0.5f << uint8_t{90} << uint8_t{30};
    }

    Kind m_kind;
    FakeLegacy* m_parent = nullptr;
    std::vector<FakeLegacy*> m_children;
    std::vector<CObject*> m_refs;

private:
    // Refilled from m_children on each Serialize so the children can be written as one object.
    CObArray m_array;
};

// Builds the structure of links with either kind of fake record.
template <typename Fake>
struct FakeStructure {
    // The fakes are members, not heap objects, and every link between them is a raw pointer.
    Fake top{Fake::root};
    Fake atoms[3] = {Fake(Fake::atom), Fake(Fake::atom), Fake(Fake::atom)};
    Fake bonds[2] = {Fake(Fake::bond), Fake(Fake::bond)};

    explicit FakeStructure(const Links& links)
    {
        // Children go in the order a, b, c, x, y, so after reading, child 1 is atom b and child 3
        // + k is bond k.
        for (Fake* child : {&atoms[0], &atoms[1], &atoms[2], &bonds[0], &bonds[1]}) {
            child->m_parent = &top;
            top.m_children.push_back(child);
        }
        for (int a = 0; a < 3; ++a)
            for (int ref : links.bondsOf[a])
                atoms[a].m_refs.push_back(Ref(ref));
        for (int b = 0; b < 2; ++b)
            for (int end : links.ends[b])
                bonds[b].m_refs.push_back(end == 8 ? &top : end < 0 ? nullptr : &atoms[end]);
    }
    // Maps the codes of Links: -1 gives null, 8 gives the root, 9 gives atom b, and any other
    // value gives bonds[ref].
    typename Fake::Pointer Ref(int ref)
    {
        switch (ref) {
        case -1:
            return nullptr;
        case 8:
            return &top;
        case 9:
            return &atoms[1];
        default:
            return &bonds[ref];
        }
    }
};

class DamagedBondLinks : public testing::TestWithParam<LinkCase> {};

TEST_P(DamagedBondLinks, KeyedReadsFailUnlessSound)
{
    FakeStructure<FakeKeyed> structure(GetParam().links);
    const Bytes bytes = WriteKeyed(structure.top);
    const uint32_t from = NextOID();
    if (!GetParam().sound) {
        EXPECT_THROW(delete ReadKeyed(bytes), CArchiveException);
        EXPECT_EQ(AliveSince(from), 0);
        return;
    }
    std::unique_ptr<Base> back(ReadKeyed(bytes));
    ASSERT_NE(back, nullptr);
    const auto& top = static_cast<Object&>(*back);
    const auto* b = static_cast<const Bondable*>(top.GetChild(1));
    ASSERT_EQ(b->GetNumBonds(), 2);
    // Atom b must keep its two bonds in stored order. Bond k is read back as child 3 + k.
    EXPECT_EQ(b->GetBond(0), top.GetChild(3 + GetParam().links.bondsOf[1][0]));
    EXPECT_EQ(b->GetBond(1), top.GetChild(3 + GetParam().links.bondsOf[1][1]));
}

TEST_P(DamagedBondLinks, LegacyReadsFailUnlessSound)
{
    FakeStructure<FakeLegacy> structure(GetParam().links);
    const Bytes bytes = WriteLegacy(structure.top);
    const uint32_t from = NextOID();
    if (!GetParam().sound) {
        EXPECT_THROW(ReadLegacy(bytes), CArchiveException);
        EXPECT_EQ(AliveSince(from), 0);
        return;
    }
    const auto back = ReadLegacy(bytes);
    ASSERT_NE(back, nullptr);
    // The stored order, whatever the order the bonds were read in.
    const auto* b = static_cast<const Bondable*>(back->GetChild(1));
    ASSERT_EQ(b->GetNumBonds(), 2);
    EXPECT_EQ(b->GetBond(0), back->GetChild(3 + GetParam().links.bondsOf[1][0]));
    EXPECT_EQ(b->GetBond(1), back->GetChild(3 + GetParam().links.bondsOf[1][1]));
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedBondLinks, testing::ValuesIn(linkCases));

TEST(MoleculeArchive, AnAtomOfObjectSchema1KeepsTheDefaultStickRadius)
{
    FakeLegacy top(FakeLegacy::root);
    FakeLegacy atom(FakeLegacy::atom3dSchema1);
    atom.m_parent = &top;
    top.m_children.push_back(&atom);
    // Written at schema 1, so the reader takes the older atom layout.
    const auto back = ReadLegacy(WriteLegacy(top, 1));
    ASSERT_NE(back, nullptr);
    const auto* read = static_cast<const Atom3d*>(back->GetChild(0));
    EXPECT_EQ(read->GetElementSymbol(), "C");
    EXPECT_EQ(read->GetXYZ(), Point3d(1, 2, 3));
    EXPECT_FLOAT_EQ(read->GetCharge(), 0.5f);
    EXPECT_FLOAT_EQ(read->GetCPKScale(), 0.9f);
    EXPECT_FLOAT_EQ(read->GetBallSize(), 0.3f);
    // The schema-1 record writes no stick radius, so the default applies.
    EXPECT_FLOAT_EQ(read->GetStickRadius(), Atom3d::GetStickRadiusDefault());
    // The stored colour, not the element's.
    EXPECT_EQ(read->GetColor().GetRGB(), 0x112233u);
}

} // namespace
} // namespace Orlun_MolecularDataModel
