// Damaged documents: valid streams of both forms (the keyed form and the old
// object form), with bytes flipped or the stream cut at every position, are read
// into a document. Each read must succeed or fail with the archive exception;
// either way no object may be left that nothing owns, and a tree that was read
// must hold together.

#include "KeyedArchiveSupport.h"

#include "core/Random.h"
#include "datamodel/graphics/DecoratedAnnotation.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace KeyedTest;

// A small model with labels, every kind of user property, a group and a list.
void PopulateFuzzed(TreeRoot& root)
{
    auto* mol = new Object(&root);
    mol->SetLabel("mol");
    mol->SetID(7);
    auto* a1 = new Geometric(mol);
    a1->SetXYZ(Point3d(1, 2, 3));
    a1->SetLabel("C1");
    a1->Select(false);
    auto* a2 = new Geometric(mol);
    a2->SetLabel("O2");
    a2->SetInvisible(false);
    const int32_t numbers[] = {1, -2, 3};
    const float reals[] = {0.5f, 1.5f};
    const unsigned char bytes[] = {9, 8, 7, 6};
    mol->SetProperty("Mark", 42, 0);
    mol->SetProperty("Charge", 0.25f, DataStorage::Readable);
    mol->SetProperty("Name", "water", DataStorage::Readable | DataStorage::Writable);
    mol->SetProperty("Numbers", 3, numbers, 0);
    mol->SetProperty("Reals", 2, reals, 0);
    mol->SetProperty("Bytes", 4, bytes, 0);
    mol->SetProperty("Partner", a1, 0);
    a2->SetProperty("Back", mol, 0);
    auto* note = new DecoratedAnnotation(&root);
    note->SetLabel("note");
    auto* group = new NamedCollection(&root, "group");
    group->Add(a1);
    group->Add(a2);
    auto* list = new OrdCollection;
    list->SetParent(&root);
    list->Add(a2);
    list->Add(mol);
    list->Add(a2);
}

Bytes WriteFuzzed(ChemDoc& doc)
{
    return ArchiveBytes::Store([&](CArchive& ar) { doc.Serialize(ar); });
}

Bytes FuzzedHeader(int32_t version)
{
    return Text("Orlun Viewer Version: ") + Int32(version);
}

// A stream of version 0x30000: the tree in the old object form.
Bytes WriteOldForm(const TreeRoot& root)
{
    Bytes view(4 * 4 + 2, 0);
    Bytes matrix = ArchiveBytes::Store([](CArchive& ar) { ar << Matrix4x4(Matrix4x4::IdentityMatrix); });
    return FuzzedHeader(0x30000) + ArchiveBytes::Store([&](CArchive& ar) { ar.WriteObject(&root); }, 8) + view + matrix;
}

// Every parent lists each child once and every child names the parent that lists it.
void ExpectSoundTree(const TreeNode& root, const std::string& what)
{
    EXPECT_EQ(root.GetParent(), nullptr) << what;
    std::vector<const TreeNode*> pending{&root};
    while (!pending.empty()) {
        const TreeNode* node = pending.back();
        pending.pop_back();
        for (int i = 0; i < node->GetNumChildren(); ++i) {
            const TreeNode* child = node->GetChild(i);
            ASSERT_NE(child, nullptr) << what;
            ASSERT_EQ(child->GetParent(), node) << what;
            pending.push_back(child);
        }
    }
}

// Reads bytes into a new document, then deletes it: nothing may stay alive.
void ReadDamaged(const Bytes& bytes, const std::string& what)
{
    const uint32_t from = NextOID();
    {
        ChemDoc doc;
        try {
            ArchiveBytes::Load(bytes, [&](CArchive& ar) { doc.Serialize(ar); });
            ExpectSoundTree(*doc.GetTreeRoot(), what);
        } catch (const CArchiveException&) {
        }
    }
    EXPECT_EQ(AliveSince(from), 0) << what;
}

void FlipAndCutEverywhere(const Bytes& stream, const char* form)
{
    RandomInteger random(12345);
    for (size_t at = 0; at < stream.size(); ++at) {
        Bytes damaged = stream;
        damaged[at] = static_cast<uint8_t>(damaged[at] ^ (1 + random() % 255));
        ReadDamaged(damaged, std::string(form) + ": byte " + std::to_string(at) + " flipped");
        ReadDamaged(Bytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(at)),
                    std::string(form) + ": cut at " + std::to_string(at));
    }
    // A few bytes flipped at once.
    for (int round = 0; round < 2000; ++round) {
        Bytes damaged = stream;
        for (int k = 0; k < 3; ++k) {
            const size_t at = static_cast<size_t>(random()) % damaged.size();
            damaged[at] = static_cast<uint8_t>(damaged[at] ^ (1 + random() % 255));
        }
        ReadDamaged(damaged, std::string(form) + ": round " + std::to_string(round));
    }
}

TEST(DocumentFuzz, TheUndamagedStreamsReadBack)
{
    ChemDoc source;
    PopulateFuzzed(*source.GetTreeRoot());
    for (const Bytes& stream : {WriteFuzzed(source), WriteOldForm(*source.GetTreeRoot())}) {
        ChemDoc doc;
        ArchiveBytes::Load(stream, [&](CArchive& ar) { doc.Serialize(ar); });
        ExpectSoundTree(*doc.GetTreeRoot(), "undamaged");
        EXPECT_EQ(doc.GetTreeRoot()->GetNumDescendents(), source.GetTreeRoot()->GetNumDescendents());
    }
}

TEST(DocumentFuzz, DamagedKeyedStreamsFailCleanly)
{
    ChemDoc source;
    PopulateFuzzed(*source.GetTreeRoot());
    FlipAndCutEverywhere(WriteFuzzed(source), "keyed");
}

TEST(DocumentFuzz, DamagedOldStreamsFailCleanly)
{
    ChemDoc source;
    PopulateFuzzed(*source.GetTreeRoot());
    FlipAndCutEverywhere(WriteOldForm(*source.GetTreeRoot()), "old form");
}

} // namespace
} // namespace Orlun_MolecularDataModel
