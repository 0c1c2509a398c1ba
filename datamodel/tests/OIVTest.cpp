// Lasting object references: resolution by tree path across a tree copy, after
// deletion, equality (also of references read from an archive), and the arrays.

#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/Enumerator.h"
#include "datamodel/objects/FilterLabel.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/Geometric2d.h"
#include "datamodel/objects/OIV.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/SetCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

// root
//   mol "M": atom "A1", atom "A2", bond "B" (Geometric2d)
//   other "O": atom "A3"
struct OIVModel {
    TreeRoot root;
    Object* mol = new Object(&root);
    Geometric* a1 = new Geometric(mol);
    Geometric* a2 = new Geometric(mol);
    Geometric2d* bond = new Geometric2d(mol);
    Object* other = new Object(&root);
    Geometric* a3 = new Geometric(other);

    OIVModel()
    {
        mol->SetLabel("M");
        a1->SetLabel("A1");
        a2->SetLabel("A2");
        bond->SetLabel("B");
        other->SetLabel("O");
        a3->SetLabel("A3");
    }
};

// Records what it is fed.
class OIVRecorder : public Enumerator {
public:
    OIVRecorder() : Enumerator(nullptr) {}
    bool Enumerate(Object* object, int index) override
    {
        fed.emplace_back(object->GetLabel(), index);
        return true;
    }
    std::vector<std::pair<std::string, int>> fed;
};

std::vector<uint8_t> Stored(std::vector<OIV>& references)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        for (OIV& reference : references)
            reference.Serialize(ar);
        ar.Close();
    }
    return file.Detach();
}

std::vector<OIV> Loaded(const std::vector<uint8_t>& bytes, size_t count)
{
    std::vector<OIV> references(count);
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    for (OIV& reference : references)
        reference.Serialize(ar);
    return references;
}

TEST(OIV, AReferenceResolvesInATreeCopyAndNotAfterDeletion)
{
    OIVModel m;
    const OIV reference(m.a2);
    EXPECT_EQ(reference.GetObject(m.root), m.a2);
    EXPECT_EQ(reference.GetOID(m.root), m.a2->GetOID());

    // An undo checkpoint: the same shape, new objects with new identifiers.
    std::unique_ptr<Object> checkpoint(m.root.TreeCopy());
    ASSERT_TRUE(checkpoint->IsA(TreeRoot::classType));
    const auto& copy = static_cast<const TreeRoot&>(*checkpoint);
    Object* copied = reference.GetObject(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, m.a2);
    EXPECT_EQ(copied->GetLabel(), "A2");
    EXPECT_EQ(reference.GetOID(copy), copied->GetOID());
    EXPECT_TRUE(reference.IsValid(copy, Geometric::classType));

    delete m.mol;
    EXPECT_EQ(reference.GetObject(m.root), nullptr);
    EXPECT_FALSE(reference.IsValid(m.root));
    EXPECT_EQ(reference.GetOID(m.root), 0u);
    EXPECT_FALSE(reference.IsA(m.root, Object::classType));
    EXPECT_EQ(reference.GetObject(copy), copied); // the checkpoint is untouched
}

TEST(OIV, ClassTypedResolution)
{
    OIVModel m;
    const OIV toBond(m.bond);
    EXPECT_EQ(toBond.GetObject(m.root, Geometric::classType), nullptr);
    EXPECT_EQ(toBond.GetObject(m.root, Geometric2d::classType), m.bond);
    EXPECT_EQ(toBond.GetOID(m.root, Geometric::classType), 0u);
    EXPECT_FALSE(toBond.IsValid(m.root, Geometric::classType));
    EXPECT_TRUE(toBond.IsA(m.root, Object::classType));
}

TEST(OIV, ReferencesByIdentifierStayInTheirTree)
{
    OIVModel m;
    OIVModel elsewhere;
    EXPECT_TRUE(OIV(m.root, m.a1->GetOID()).IsValid(m.root));
    EXPECT_EQ(OIV(m.root, m.root.GetOID()).GetObject(m.root), &m.root);
    EXPECT_EQ(OIV(m.root, elsewhere.a1->GetOID()), OIV());
    EXPECT_EQ(OIV(m.root, 0), OIV());
    Object loose;
    EXPECT_EQ(OIV(m.root, loose.GetOID()), OIV());
}

TEST(OIV, Equality)
{
    OIVModel m;
    const OIV first(m.a1);
    const OIV second(m.a1);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, OIV(m.a2));
    EXPECT_NE(first, OIV());
    const OIV empty;
    OIV copy(empty);
    EXPECT_EQ(copy, OIV());
    copy = first;
    EXPECT_EQ(copy, first);
    copy = copy;
    EXPECT_EQ(copy, second);
}

TEST(OIV, LoadedReferencesHaveAnIdentityOfTheirOwn)
{
    OIVModel m;
    std::vector<OIV> references{OIV(m.a1), OIV(m.a3), OIV(m.a1), OIV()};
    OIV shared = references[0]; // a use count of 2 goes into the archive
    const std::vector<OIV> loaded = Loaded(Stored(references), references.size());

    EXPECT_EQ(loaded[0].GetObject(m.root), m.a1);
    EXPECT_EQ(loaded[1].GetObject(m.root), m.a3);
    EXPECT_EQ(loaded[3], OIV());
    // Two loaded references to different objects differ; to the same place they
    // are equal, also to a reference made from the object there.
    EXPECT_NE(loaded[0], loaded[1]);
    EXPECT_EQ(loaded[0], loaded[2]);
    EXPECT_EQ(loaded[0], OIV(m.a1));
    EXPECT_NE(loaded[1], OIV(m.a1));

    // Loading over a reference replaces it without touching what it shared.
    std::vector<OIV> one{OIV(m.a2)};
    OIV target = shared;
    CMemFile file(Stored(one));
    CArchive ar(&file, CArchive::load);
    target.Load(ar);
    EXPECT_EQ(target.GetObject(m.root), m.a2);
    EXPECT_EQ(shared.GetObject(m.root), m.a1);
}

TEST(OIV, ArrayEnumerationSkipsWhatNoLongerResolves)
{
    OIVModel m;
    OIV::Array references;
    EXPECT_EQ(references.AddObjects(m.root, OIDArray{m.a1->GetOID(), m.a3->GetOID(), 0}), 3);
    EXPECT_EQ(references[2], OIV());
    references[2] = OIV(m.a2); // A1, A3, A2
    delete m.other;            // A3 goes: its path now leads nowhere

    OIVRecorder recorder;
    EXPECT_EQ(references.Enumerate(m.root, recorder), 1);
    EXPECT_EQ(recorder.fed, (std::vector<std::pair<std::string, int>>{{"A1", 0}, {"A2", 2}}));

    SetCollection target;
    target.Add(m.a1);
    EXPECT_EQ(references.GetObjects(m.root, target), 2); // passed on, whether taken or not
    EXPECT_EQ(target.GetSize(), 2);
    OIDArray oids{7};
    EXPECT_EQ(references.GetObjects(m.root, oids), 2);
    EXPECT_EQ(oids, (OIDArray{7, m.a1->GetOID(), m.a2->GetOID()}));
}

TEST(OIV, ArrayOfIdentifiersEqualsOneReferenceEach)
{
    OIVModel m;
    TreeRoot elsewhere;
    const Object* outside = new Object(&elsewhere);
    // Siblings out of order and repeated, parents changing back and forth.
    const OIDArray oids{m.a2->GetOID(),   m.bond->GetOID(), m.a1->GetOID(), m.a1->GetOID(), m.a3->GetOID(),
                        m.bond->GetOID(), m.mol->GetOID(),  m.root.GetOID(), outside->GetOID(), 0};
    OIV::Array references;
    references.AddObjects(m.root, oids);
    std::vector<OIV> expected;
    for (uint32_t oid : oids)
        expected.emplace_back(m.root, oid);
    ASSERT_EQ(references.size(), expected.size());
    for (size_t i = 0; i < oids.size(); ++i) {
        EXPECT_EQ(references[i].GetObject(m.root), expected[i].GetObject(m.root)) << i;
        EXPECT_EQ(references[i], expected[i]) << i;
    }
    // The same paths.
    EXPECT_EQ(Stored(references), Stored(expected));
}

TEST(OIV, ArraysFromCollectionsAndIterators)
{
    OIVModel m;
    OrdCollection ordered;
    for (Object* object : {static_cast<Object*>(m.a2), static_cast<Object*>(m.bond), static_cast<Object*>(nullptr),
                           static_cast<Object*>(m.a1)})
        ordered.Add(object);
    OIV::Array fromOrdered(ordered); // a null entry ends the walk
    ASSERT_EQ(fromOrdered.size(), 2u);
    EXPECT_EQ(fromOrdered[1].GetObject(m.root), m.bond);

    OIV::Array fromWalk{DescendentIterator(&m.root, Geometric::classType, false)};
    ASSERT_EQ(fromWalk.size(), 3u);
    EXPECT_EQ(fromWalk[2].GetObject(m.root), m.a3);

    SetCollection found;
    EXPECT_EQ(fromWalk.GetObjects(m.root, FilterLabel("A1", Filter::exclude), found), 2);
    EXPECT_TRUE(found.IsMember(m.a2));
    EXPECT_TRUE(found.IsMember(m.a3));

    OIV::Array appended;
    OIV::GetOIVArray(ordered, appended);
    appended = ordered;
    EXPECT_EQ(appended.size(), 2u);
}

// An array makes its paths a parent at a time: in any order, with gaps, repeats
// and deep nesting, each reference stores the path a lone one does.
TEST(OIV, ArrayPathsAreThoseOfLoneReferences)
{
    TreeRoot root;
    Object* flat = new Object(&root);
    std::vector<Object*> children;
    for (int i = 0; i < 12; ++i)
        children.push_back(new Geometric(flat));
    Object* deep = children[7];
    for (int depth = 0; depth < 4; ++depth)
        deep = new Object(deep);
    OrdCollection mixed;
    for (int i : {0, 2, 3, 9, 11, 1, 5, 5, 10})
        mixed.Add(children[i]);
    mixed.Add(deep);
    mixed.Add(flat);
    mixed.Add(&root);

    OIV::Array references(mixed);
    ASSERT_EQ(references.size(), static_cast<size_t>(mixed.GetSize()));
    std::vector<OIV> lone;
    for (int i = 0; i < mixed.GetSize(); ++i)
        lone.emplace_back(mixed[i]);
    EXPECT_EQ(Stored(references), Stored(lone));
    for (int i = 0; i < mixed.GetSize(); ++i) {
        EXPECT_EQ(references[i].GetObject(root), mixed[i]) << i;
        EXPECT_EQ(references[i], lone[i]) << i;
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
