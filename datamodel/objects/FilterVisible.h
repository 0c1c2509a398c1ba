#pragma once
// Passes visible objects; with the topmost flag only those whose parent exists
// and is not visible. An optional sub-filter must pass as well.

#include "datamodel/objects/Filter.h"

#include <memory>

namespace Orlun_MolecularDataModel {

class FilterVisible : public Filter {
public:
    FilterVisible(bool topmost, FilterMode mode);
    FilterVisible(const Filter& sub, bool topmost, FilterMode mode);
    FilterVisible(const FilterVisible& other);
    FilterVisible& operator=(const FilterVisible& other);
    ~FilterVisible() override;

    Filter* Copy() const override;

protected:
    bool DoTest(const Object* object) const override;
    virtual bool IsValidObject(const Object* object) const;

private:
    std::unique_ptr<Filter> m_sub;
    bool m_topmost;
};

} // namespace Orlun_MolecularDataModel
