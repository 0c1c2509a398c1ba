#pragma once
// A text value (tag 1), in the archive's length-prefixed text form.

#include "datamodel/objects/Storage.h"

#include <string>
#include <utility>

namespace Orlun_MolecularDataModel {

class PropertyStorageString : public Storage {
public:
    explicit PropertyStorageString(std::string data = {}) : m_data(std::move(data)) {}

    StorageType GetStorageType() const override { return StringStorage; }
    void Serialize(CArchive& ar) override;

    const std::string& GetData() const { return m_data; }
    void SetData(const std::string& data) { m_data = data; }

private:
    std::string m_data;
};

} // namespace Orlun_MolecularDataModel
