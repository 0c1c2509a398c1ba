#pragma once
// Stops the walk at the first object that passes its filter and keeps it.

#include "datamodel/objects/Enumerator.h"

namespace Orlun_MolecularDataModel {

class SearchEnumerator : public Enumerator {
public:
    explicit SearchEnumerator(const Filter* filter);
    SearchEnumerator(const SearchEnumerator& other) = default;
    SearchEnumerator& operator=(const SearchEnumerator& other) = default;
    ~SearchEnumerator() override;

    bool Enumerate(Object* object, int index) override;

    // The object found; null until one is.
    Object* GetObject() const { return m_object; }

private:
    Object* m_object = nullptr;
};

} // namespace Orlun_MolecularDataModel
