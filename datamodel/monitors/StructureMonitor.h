#pragma once
// Checks valences: atoms whose bonds use more than their element's common
// oxidation state plus their formal charge are marked with red rings, those
// that use less (when asked) with cyan ones, optionally labelled "Over" and
// "Under". Over every atom below its parent, or over a selection; the monitor
// stays when atoms are deleted.

#include "datamodel/monitors/GeometryMonitor.h"

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom;

class StructureMonitor : public GeometryMonitor {
    DECLARE_MODEL_CLASS(StructureMonitor)

public:
    StructureMonitor();
    // Tree-wide: every atom below parent.
    explicit StructureMonitor(Object* parent);
    StructureMonitor(Object* parent, const OrdCollection& selection);

    // The GeometryMonitor form, then the three flags as a byte each.
    void Serialize(CArchive& ar) override;
    // "StructureMonitor Monitor Tree", "StructureMonitor Display Under
    // Valence", "StructureMonitor Display Labels".
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    void NormalDisplay(DisplayList3D& list) override;

    // Object's, then "Over-valence Atoms", "Under-valence Atoms" (read-only),
    // "Show under-valence" and "Show labels".
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // The counts "%d", recalculated when stale; the flags "true" or "false".
    std::string GetPropertyAsString(const std::string& name) const override;
    // The flags: a text starting with y or Y, or "true" in any case, sets them.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    virtual bool GetDisplayUnderValence() const { return m_displayUnderValence; }
    virtual void SetDisplayUnderValence(bool display) { m_displayUnderValence = display; }
    virtual bool GetDisplayLabels() const { return m_displayLabels; }
    virtual void SetDisplayLabels(bool display) { m_displayLabels = display; }
    // As last calculated.
    virtual int GetNumUnderValenceAtoms() const { return static_cast<int>(m_underValence.size()); }
    virtual int GetNumOverValenceAtoms() const { return static_cast<int>(m_overValence.size()); }

    bool IsTreeMonitor() const { return m_treeMonitor; }

protected:
    // The flags and the items; the atoms are checked again.
    StructureMonitor(const StructureMonitor& other);

    void Calculate() override;
    bool ShouldDeleteMonitor() const override { return false; }
    // Watches every unclipped object of list for moves (it becomes an item).
    void CollectAtoms(const OrdCollection& list);

private:
    void RegisterOnParent();
    void DisplayAtoms(DisplayList3D& list, const std::vector<Atom*>& atoms, const Color& color,
                      const char* label) const;

    bool m_treeMonitor = false;
    bool m_displayUnderValence = true;
    bool m_displayLabels = false;
    std::vector<Atom*> m_overValence;
    std::vector<Atom*> m_underValence;
};

} // namespace Orlun_MolecularDataModel
