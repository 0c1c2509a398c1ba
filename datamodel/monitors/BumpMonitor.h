#pragma once
// Finds pairs of atoms closer than their van der Waals radii allow (steric
// clashes) and draws each as a dashed line: over every atom below its parent,
// kept up to date as atoms are made, moved or change element, or over the
// atoms of a selection. The monitor stays when atoms are deleted.
//
// Each clash is recorded, drawn and counted twice, once from each side.

#include "datamodel/monitors/GeometryMonitor.h"

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom3d;

class BumpMonitor : public GeometryMonitor {
    DECLARE_MODEL_CLASS(BumpMonitor)

public:
    BumpMonitor();
    // Tree-wide: every atom below parent.
    explicit BumpMonitor(Object* parent);
    // The atoms of the selection, with the atoms made below parent later.
    BumpMonitor(Object* parent, const OrdCollection& selection);

    // The GeometryMonitor form, then the tree-wide flag as a byte.
    void Serialize(CArchive& ar) override;
    // "BumpMonitor Tree Monitor".
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    void NormalDisplay(DisplayList3D& list) override;

    // Object's, then "Bumps" (read-only).
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // "Bumps": "%d", recalculated when stale.
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    bool IsTreeMonitor() const { return m_treeMonitor; }

protected:
    // The flag and the items; the pairs are found again.
    BumpMonitor(const BumpMonitor& other);

    void Calculate() override;
    bool ShouldDeleteMonitor() const override { return false; }
    // Watches every unclipped object of list for moves (it becomes an item).
    void CollectAtoms(const OrdCollection& list);

private:
    void RegisterOnParent();
    void FindBumps();

    bool m_treeMonitor = false;
    std::vector<Atom3d*> m_firstAtoms;
    std::vector<Atom3d*> m_secondAtoms;
};

} // namespace Orlun_MolecularDataModel
