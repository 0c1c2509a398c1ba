#pragma once
// An index into a list, kept in a model object's scratch pointer
// (Object::SetTempData) while an algorithm walks the objects. The pointer is
// trusted only when the list holds the object at that index, so nothing has
// to be cleared first: a leftover of another algorithm, of an earlier walk or
// of an object outside the walk never passes for a mark.

#include "datamodel/objects/Object.h"

#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel {

class ScratchIndex {
public:
    static void Set(Object* object, size_t index)
    {
        object->SetTempData(reinterpret_cast<void*>(static_cast<uintptr_t>(index) + 1), false);
    }

    // The index marked on object when objectAt(list[index]) is object, else -1.
    template <typename Entry, typename ObjectAt>
    static int Find(const Object* object, const std::vector<Entry>& list, ObjectAt objectAt)
    {
        const auto stored = reinterpret_cast<uintptr_t>(object->GetTempData());
        if (stored == 0 || stored > list.size())
            return -1;
        const size_t index = stored - 1;
        return objectAt(list[index]) == object ? static_cast<int>(index) : -1;
    }

    template <typename T>
    static int Find(const Object* object, const std::vector<T*>& list)
    {
        return Find(object, list, [](const T* entry) { return entry; });
    }
};

} // namespace Orlun_MolecularDataModel
