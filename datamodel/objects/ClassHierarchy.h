#pragma once
// The class header of one stored object in the keyed form: its identifier and the
// bare names of its classes, most derived first ("Geometric", "Object",
// "TreeNode", "Base"). Within one archive each distinct list is written once and
// numbered 1, 2, 3 ... in order of first use; later objects give only the number.

#include "platform/CObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CArchive;

namespace Orlun_MolecularDataModel {

class Base;

class ClassHierarchy : public CObject {
public:
    ClassHierarchy() = default;
    ClassHierarchy(const ClassHierarchy&) = default;
    ClassHierarchy& operator=(const ClassHierarchy&) = default;

    // Puts name in front of the list.
    void AddClass(const std::string& name);
    const std::vector<std::string>& GetClassNames() const { return m_names; }
    void SetOID(uint32_t oid) { m_oid = oid; }
    uint32_t GetOID() const { return m_oid; }

    // Writes or reads the class header (identifier, hierarchy number and, the first
    // time, the names) and makes the hierarchy's dictionary current. Reading checks
    // the numbers against the hierarchies read so far.
    void Serialize(CArchive& ar) override;

    // A new object of the first class of the list that this build registered in the
    // run-time map, or null when none is.
    Base* CreateMostKnownDerivedObject() const;

    // Reading, without the names: the identifier goes to oid; returns the
    // hierarchy number, made current. Checked as Serialize checks.
    static unsigned ReadHeader(CArchive& ar, uint32_t& oid);
    // CreateMostKnownDerivedObject for the list of a hierarchy number read.
    static Base* CreateMostKnownDerivedObject(unsigned number);

    // Make the dictionary of the hierarchy (of the most-derived class name) current.
    void SetAsCurrentClass() const;
    static void SetAsCurrentClass(const std::string& className);

    // Forgets the hierarchies of the current archive.
    static void DeleteClassCompression();

private:
    std::vector<std::string> m_names;
    uint32_t m_oid = 0;
};

} // namespace Orlun_MolecularDataModel
