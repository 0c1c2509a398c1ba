#pragma once
// Helpers for the tests of the two stored forms: an object written through the
// archive's object serialisation (the legacy form) and read back, and a tree
// read back from both forms.

#include "KeyedArchiveSupport.h"

#include "datamodel/objects/Object.h"
#include "platform/CArchive.h"
#include "tests/support/ArchiveBytes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orlun_MolecularDataModel::StoredFormsTest {

using ArchiveBytes::Bytes;

inline Bytes WriteLegacy(const CObject& object, uint32_t schema = 8)
{
    return ArchiveBytes::Store([&](CArchive& ar) { ar.WriteObject(&object); }, schema);
}

// The object read, or null when it is no Object.
inline std::unique_ptr<Object> ReadLegacy(const Bytes& bytes)
{
    std::unique_ptr<Object> object;
    ArchiveBytes::Load(bytes, [&](CArchive& ar) {
        CObject* read = ar.ReadObject(&Object::runtimeClass);
        object.reset(static_cast<Object*>(read));
    });
    return object;
}

// A tree written in the keyed and in the legacy form and read back from each.
class ReadBack {
public:
    explicit ReadBack(Object& root)
        : m_keyed(KeyedTest::ReadKeyed(KeyedTest::WriteKeyed(root))),
          m_legacy(ReadLegacy(WriteLegacy(root)))
    {
    }

    // The two roots read (two entries when both forms read back an object).
    std::vector<Object*> Roots() const
    {
        std::vector<Object*> roots;
        if (m_keyed != nullptr && m_keyed->IsA(Object::classType))
            roots.push_back(static_cast<Object*>(m_keyed.get()));
        if (m_legacy != nullptr)
            roots.push_back(m_legacy.get());
        return roots;
    }

    // The first child of each root read.
    std::vector<Object*> FirstChildren() const
    {
        std::vector<Object*> children;
        for (Object* root : Roots())
            children.push_back(root->GetChild(0));
        return children;
    }

private:
    std::unique_ptr<Base> m_keyed;
    std::unique_ptr<Object> m_legacy;
};

} // namespace Orlun_MolecularDataModel::StoredFormsTest
