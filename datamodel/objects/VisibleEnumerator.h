#pragma once
// Shows or hides the objects it is fed, each with its subtree. A null object
// ends the walk.

#include "datamodel/objects/Enumerator.h"

namespace Orlun_MolecularDataModel {

class VisibleEnumerator : public Enumerator {
public:
    explicit VisibleEnumerator(bool visible = true);
    VisibleEnumerator(const VisibleEnumerator& other) = default;
    VisibleEnumerator& operator=(const VisibleEnumerator& other) = default;
    ~VisibleEnumerator() override;

    bool Enumerate(Object* object, int index) override;

private:
    bool m_visible;
};

} // namespace Orlun_MolecularDataModel
