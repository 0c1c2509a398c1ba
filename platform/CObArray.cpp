/*
 * Stores the array as a count followed by one object reference per element, and loads it back in
 * the same order.
 */
#include "platform/CObArray.h"

#include "platform/CArchive.h"

// Registers the class by name with schema 0, so the archive can create it.
PLATFORM_IMPLEMENT_RUNTIME_CLASS(CObArray, CObject, "CObArray", 0)

void CObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_objects.size()));
        for (const CObject* object : m_objects)
            ar.WriteObject(object);
        return;
    }
    const uint32_t count = ar.ReadCount();
    // The count is checked against the remaining input before any memory is reserved for it.
    ar.EnsureBytesLeft(count, 2); // every reference takes at least its 16-bit tag
    // Loading replaces the previous contents; the old pointers are dropped without deleting, since
    // the array does not own them.
    m_objects.clear();
    m_objects.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        m_objects.push_back(ar.ReadObject(nullptr));
}
