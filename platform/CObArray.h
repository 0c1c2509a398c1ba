#pragma once
// The class library's array of object pointers, as far as its stored form goes:
// a count, then one object reference per element. It does not own the objects.

#include "platform/CObject.h"

#include <vector>

class CObArray : public CObject {
    PLATFORM_DECLARE_RUNTIME_CLASS(CObArray)
public:
    CObArray() = default;

    void Serialize(CArchive& ar) override;

    std::vector<CObject*> m_objects;
};
