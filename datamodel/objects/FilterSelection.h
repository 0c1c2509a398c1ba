#pragma once
// Passes selected objects; with the topmost flag only those whose parent
// exists and is not selected. An optional sub-filter must pass as well.

#include "datamodel/objects/Filter.h"

#include <memory>

namespace Orlun_MolecularDataModel {

class FilterSelection : public Filter {
public:
    FilterSelection(bool topmost, FilterMode mode);
    FilterSelection(const Filter& sub, bool topmost, FilterMode mode);
    FilterSelection(const FilterSelection& other);
    FilterSelection& operator=(const FilterSelection& other);
    ~FilterSelection() override;

    Filter* Copy() const override;

protected:
    bool DoTest(const Object* object) const override;
    virtual bool IsValidObject(const Object* object) const;

private:
    std::unique_ptr<Filter> m_sub;
    bool m_topmost;
};

} // namespace Orlun_MolecularDataModel
