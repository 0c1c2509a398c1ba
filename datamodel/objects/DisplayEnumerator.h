#pragma once
// Draws the objects it is fed, each with its subtree, into a display list.

#include "datamodel/objects/Enumerator.h"

namespace Orlun_MolecularDataModel {

class DisplayList3D;

class DisplayEnumerator : public Enumerator {
public:
    DisplayEnumerator(DisplayList3D& list, bool selectedOnly, const Filter* filter);
    DisplayEnumerator(const DisplayEnumerator& other) = default;
    ~DisplayEnumerator() override;

    bool Enumerate(Object* object, int index) override;
    virtual void DisplayObject(Object* object);

private:
    DisplayList3D& m_list;
    bool m_selectedOnly;
};

} // namespace Orlun_MolecularDataModel
