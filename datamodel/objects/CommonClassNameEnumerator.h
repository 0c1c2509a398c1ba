#pragma once
// Lists the distinct common (user-facing) class names of the objects it is
// fed, in order of first appearance.

#include "datamodel/objects/ClassNameEnumerator.h"

namespace Orlun_MolecularDataModel {

class CommonClassNameEnumerator : public ClassNameEnumerator {
public:
    CommonClassNameEnumerator(ClassNameArray* names, const Filter* filter);
    CommonClassNameEnumerator(const CommonClassNameEnumerator& other) = default;
    CommonClassNameEnumerator& operator=(const CommonClassNameEnumerator& other) = default;
    ~CommonClassNameEnumerator() override;

    bool Enumerate(Object* object, int index) override;
};

} // namespace Orlun_MolecularDataModel
