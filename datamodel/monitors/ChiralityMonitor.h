#pragma once
// Labels every chiral carbon below its parent with its chirality text. The
// monitor stays when atoms are deleted; any atom made, deleted, moved,
// re-elemented or rebonded below the parent marks the set stale, so that a
// drawing never reaches a deleted atom.

#include "datamodel/monitors/GeometryMonitor.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom3d;

class ChiralityMonitor : public GeometryMonitor {
    DECLARE_MODEL_CLASS(ChiralityMonitor)

public:
    ChiralityMonitor();
    explicit ChiralityMonitor(Object* parent);

    // The GeometryMonitor form, then the tree-wide flag as a byte.
    void Serialize(CArchive& ar) override;
    // "ChiralityMonitor Tree Monitor".
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    void NormalDisplay(DisplayList3D& list) override;

    // Geometric's, then "Chiral atoms" (read-only).
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // "Chiral atoms": "%d", the atoms a drawing now labels.
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    bool IsTreeMonitor() const { return m_treeMonitor; }

protected:
    // The flag and the items; the set is found again.
    ChiralityMonitor(const ChiralityMonitor& other);

    void Calculate() override;
    bool ShouldDeleteMonitor() const override { return false; }
    // Adds the chiral carbons of list to the set, removes the others that
    // were examined, and watches the parents of those added.
    void CollectChiralAtoms(const OrdCollection& list);

private:
    void RegisterBelow(Object* node);
    int CountShown() const;

    bool m_treeMonitor = false;
    // In the order found; the index keeps each atom once.
    std::vector<Atom3d*> m_chiralAtoms;
    std::unordered_set<const Atom3d*> m_chiralIndex;
};

} // namespace Orlun_MolecularDataModel
