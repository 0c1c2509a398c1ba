#pragma once
// Lists the distinct registered class names ("XX" names) of the objects it is
// fed, in order of first appearance.

#include "datamodel/objects/Enumerator.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Orlun_MolecularDataModel {

using ClassNameArray = std::vector<std::string>;

class ClassNameEnumerator : public Enumerator {
public:
    // names is owned by the caller; without it the walk ends at Initialize.
    ClassNameEnumerator(ClassNameArray* names, const Filter* filter);
    ClassNameEnumerator(const ClassNameEnumerator& other) = default;
    ClassNameEnumerator& operator=(const ClassNameEnumerator& other) = default;
    ~ClassNameEnumerator() override;

    // Empties the output and the names met.
    bool Initialize() override;
    bool Enumerate(Object* object, int index) override;
    void Finalize() override;
    // Appends name unless it is empty or already listed.
    virtual void AddName(const std::string& name, Object* object);

private:
    ClassNameArray* m_names;
    // Each name met -> the first object that had it.
    std::unordered_map<std::string, Object*> m_map;
    int m_count = 0;
};

} // namespace Orlun_MolecularDataModel
