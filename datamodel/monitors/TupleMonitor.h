#pragma once
// A tether: ties corresponding objects of different molecules (atoms,
// centroids or pharmacophore points, one per molecule) for structure
// alignment. It draws the same number beside each tethered object and, when
// asked, lines from the first object to the others. It lives while it holds
// two objects.

#include "datamodel/monitors/GeometryMonitor.h"

#include <string>

namespace Orlun_MolecularDataModel {

class TupleMonitor : public GeometryMonitor {
    DECLARE_MODEL_CLASS(TupleMonitor)

public:
    // Red 50, green 255, blue 50. Inline, so that it is set before the
    // prototype is made.
    static inline const Color tetherColor = Color(50, 255, 50, 0);

    TupleMonitor();
    // The atoms, centroids and points of the selection, bonds giving their atoms.
    TupleMonitor(Object* parent, const OrdCollection& selection);

    // More than one such object, no two of them in the same molecule.
    static bool CanCreate(const OrdCollection& selection);

    // "Tether".
    std::string GetCommonName() const override;
    // Calculates when stale; a tether has no position of its own to set.
    Point3d GetXYZ() const override;
    void SetXYZ(const Point3d& position) override;

    // The GeometryMonitor form, then the lines flag as a byte.
    void Serialize(CArchive& ar) override;
    // "TupleMonitor Display Lines".
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    void NormalDisplay(DisplayList3D& list) override;

    // Object's, then "Show lines".
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // "Show lines": "True" or "False".
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Show lines": a text starting with y or Y, or "True" in any case, sets it.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    virtual bool GetDisplayLines() const { return m_displayLines; }
    virtual void SetDisplayLines(bool display) { m_displayLines = display; }

protected:
    TupleMonitor(const TupleMonitor& other);

    void Calculate() override;
    bool ShouldDeleteMonitor() const override { return GetNumItemsMonitoring() < 2; }

private:
    // The objects of the selection that a tether takes, in order.
    static void TetheredObjects(const OrdCollection& selection, OrdCollection& objects);

    bool m_displayLines = false;
};

} // namespace Orlun_MolecularDataModel
