#pragma once
// A monitor of positioned objects: it watches its items for movement as well
// as destruction, and recomputes what it measures lazily, when a value is
// asked for or the monitor is drawn. Also the selection-to-items conversion
// and the label that the measurement monitors draw.
//
// A monitor with fewer items than it measures (a failed selection, a damaged
// file) measures 0 and draws nothing.

#include "core/Color.h"
#include "datamodel/monitors/Monitor.h"

#include <string>

namespace Orlun_MolecularDataModel {

class DisplayList3D;
class OrdCollection;

class GeometryMonitor : public Monitor {
    DECLARE_MODEL_CLASS(GeometryMonitor)

public:
    // The colour of new monitors: green. Inline, so that it is set before the
    // prototypes of the subclasses, made in other files, are.
    static inline Color m_defaultColor = Color::Green();

    GeometryMonitor();
    explicit GeometryMonitor(Object* parent);

    void Serialize(CArchive& ar) override;
    // No keys of its own.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    void DeepenShallowCopy() override;
    // Only a Geometric; watched for moves too.
    void AddMonitoredItem(Object* object) override;
    // The own position plus 0.05 in x.
    Point3d GetAnnotationXYZ() const override;

    // The label text; empty here.
    virtual std::string GetAnnotation() const;

    // Turns a selection into items in its order: a bond gives its two atoms,
    // any other Geometric but an annotation itself; each object once. False on
    // a null entry, or once more than max objects are taken (max 0: no limit).
    static bool ExtractObjects(const OrdCollection& input, OrdCollection& output, int max);

protected:
    GeometryMonitor(const GeometryMonitor& other);

    // Any event marks the values stale.
    void Update(Event& event) override;
    // Marks the values stale, and those of the monitors watching this one.
    void MarkStale();
    bool CanMonitor(const Object* object) const override;
    // Recomputes the values and the monitor's own position; nothing here.
    virtual void Calculate();

    bool NeedsRecalc() const { return m_needsRecalc; }
    void SetNeedsRecalc(bool needsRecalc) { m_needsRecalc = needsRecalc; }
    // Calculates when stale, stale monitor items first. Recomputing is no edit:
    // the document stays unmodified.
    void Recalculate() const;
    // The position of item index, the origin when there is none.
    Point3d GetItemPosition(int index) const;
    // The monitor's colour, or the selection colour while selected.
    Color GetDrawColor() const;
    // The text of GetAnnotation at GetAnnotationXYZ.
    void DisplayLabel(DisplayList3D& list, const Color& color) const;

private:
    // Watches every item for moves again after a read or a copy (not when storing).
    void PostProcess(bool storing);

    bool m_needsRecalc = true;
    // Set while a recalculation walk holds the monitor.
    bool m_calculating = false;
};

} // namespace Orlun_MolecularDataModel
