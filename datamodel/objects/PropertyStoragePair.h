#pragma once
// A pair of object values (tag 14), each laid out as an object value (tag 0).

#include "datamodel/objects/Storage.h"

namespace Orlun_MolecularDataModel {

class PropertyStoragePair : public Storage {
public:
    PropertyStoragePair(Base* first = nullptr, Base* second = nullptr) : m_data{first, second} {}

    StorageType GetStorageType() const override { return PairStorage; }
    // Loading reads references to objects read before, as PropertyStorageObject.
    void Serialize(CArchive& ar) override;

    // 0 the first, any other the second.
    Base* GetData(int which) const { return m_data[which == 0 ? 0 : 1]; }
    void SetData(int which, Base* data) { m_data[which == 0 ? 0 : 1] = data; }

private:
    Base* m_data[2];
};

} // namespace Orlun_MolecularDataModel
