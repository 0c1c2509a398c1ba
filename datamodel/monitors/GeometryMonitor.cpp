/*
 * Base for monitors of positioned objects. Each watched Geometric sends move events, Update turns
 * any event into a stale mark, and only Calculate, run through Recalculate, clears it. Staleness
 * spreads outward through MarkStale, which notifies the monitors watching this one. Recomputation
 * works inward through Recalculate, which calculates stale monitor items before the monitor that
 * watches them. After a read or a copy, PostProcess registers move events for the items again.
 */
#include "datamodel/monitors/GeometryMonitor.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Bondable.h"
#include "datamodel/objects/NoModifyScope.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/SetCollection.h"
#include "platform/CArchive.h"

#include <vector>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(GeometryMonitor, Monitor)

GeometryMonitor::GeometryMonitor()
{
    SetColor(m_defaultColor);
}

GeometryMonitor::GeometryMonitor(Object* parent) : Monitor(parent)
{
    SetColor(m_defaultColor);
}

GeometryMonitor::GeometryMonitor(const GeometryMonitor& other) : Monitor(other) {}

Base* GeometryMonitor::ShallowCopy() const
{
    return ShallowCopyOK() ? new GeometryMonitor(*this) : nullptr;
}

void GeometryMonitor::AddMonitoredItem(Object* object)
{
    // Non-Geometric objects are dropped without a trace, which keeps GetItemPosition's static_cast
    // sound for items added here.
    if (object == nullptr || !object->IsA(Geometric::classType))
        return;
    Monitor::AddMonitoredItem(object);
    RegisterTreeEvent(object, Geometric::classType, eventMoved, false, nullptr);
}

bool GeometryMonitor::CanMonitor(const Object* object) const
{
    return object->IsA(Geometric::classType);
}

void GeometryMonitor::Update(Event&)
{
    MarkStale();
}

void GeometryMonitor::MarkStale()
{
    // Already stale: the watchers were told when it first became stale, so nothing is repeated.
    // This also stops a cycle of monitors from notifying each other forever.
    if (m_needsRecalc)
        return;
    m_needsRecalc = true;
    // The monitors that watch this one are told as if it moved, so that they
    // recompute too; down a chain one by one rather than recursively.
    static std::vector<GeometryMonitor*>* pending = nullptr;
    // A notification loop is already running further up the stack, so this monitor joins its queue
    // instead of starting a nested loop.
    if (pending != nullptr) {
        pending->push_back(this);
        return;
    }
    std::vector<GeometryMonitor*> queue{this};
    pending = &queue;
    // Any MarkStale reached while DoNotify runs pushes onto this queue through pending. A chain
    // A→B→C is therefore handled as three turns of this loop, not as three nested calls.
    while (!queue.empty()) {
        GeometryMonitor* monitor = queue.back();
        queue.pop_back();
        monitor->DoNotify(Geometric::classType, eventMoved);
    }
    // Cleared so that the next MarkStale outside a notification starts its own loop.
    pending = nullptr;
}

void GeometryMonitor::Calculate() {}

void GeometryMonitor::Recalculate() const
{
    // Nothing is stale, or this monitor is already held by a walk (reached again through a cycle),
    // so the current values stand.
    if (!m_needsRecalc || m_calculating)
        return;
    NoModifyScope derivedValues;
    // Stale monitors among the items first, deepest first and without
    // recursion: a file can chain monitors as deep as it likes. A monitor met
    // again while the walk holds it (a cycle) answers its last values.
    struct Step {
        GeometryMonitor* monitor;
        int next;
    };
    auto* self = const_cast<GeometryMonitor*>(this);
    std::vector<Step> stack{{self, 0}};
    std::vector<GeometryMonitor*> entered{self};
    self->m_calculating = true;
    while (!stack.empty()) {
        Step& top = stack.back();
        // Each step resumes at the next unexamined item, so a monitor is calculated only after all
        // of its stale monitor items.
        if (top.next < top.monitor->GetNumItemsMonitoring()) {
            Object* item = top.monitor->GetItem(top.next++);
            if (item == nullptr || !item->IsA(GeometryMonitor::classType))
                continue;
            auto* monitor = static_cast<GeometryMonitor*>(item);
            // m_calculating stays set until the walk ends, so each monitor is entered and
            // calculated at most once per walk.
            if (monitor->m_needsRecalc && !monitor->m_calculating) {
                monitor->m_calculating = true;
                entered.push_back(monitor);
                stack.push_back({monitor, 0});
            }
            continue;
        }
        GeometryMonitor* ready = top.monitor;
        stack.pop_back();
        ready->Calculate();
    }
    // Cleared only after the whole walk, so a monitor reached twice in one walk is not entered
    // again.
    for (GeometryMonitor* monitor : entered)
        monitor->m_calculating = false;
}

std::string GeometryMonitor::GetAnnotation() const
{
    return std::string();
}

Point3d GeometryMonitor::GetAnnotationXYZ() const
{
    return GetXYZ() + Point3d(0.05f, 0.0f, 0.0f);
}

Point3d GeometryMonitor::GetItemPosition(int index) const
{
    const Object* item = GetItem(index);
    // Relies on every item being a Geometric, which AddMonitoredItem and CanMonitor require. A
    // missing item gives the origin.
    return item != nullptr ? static_cast<const Geometric*>(item)->GetXYZ() : Point3d::origin;
}

Color GeometryMonitor::GetDrawColor() const
{
    return IsSelected() ? Color::Selected() : GetColor();
}

void GeometryMonitor::DisplayLabel(DisplayList3D& list, const Color& color) const
{
    list.Add(Text3DPrimitive(GetAnnotation().c_str(), GetAnnotationXYZ(), 0.0, color, TextPrimitive::Helvetica, 8,
                             GetOID()));
}

bool GeometryMonitor::ExtractObjects(const OrdCollection& input, OrdCollection& output, int max)
{
    // Looked up by name: the annotation classes register in their own file.
    const unsigned annotationType = Base::FindClassType("XXAnnotation");
    SetCollection taken(47, 50);
    auto take = [&](Object* object) {
        // Add fails for an object already taken, so an atom selected on its own and again through
        // a bond appears once.
        if (object != nullptr && taken.Add(object))
            output.Add(object);
    };
    for (int i = 0; i < input.GetSize(); ++i) {
        Object* entry = input.GetAt(i);
        // A null entry aborts; output keeps whatever was taken before it.
        if (entry == nullptr)
            return false;
        if (entry->IsA(Bond::classType)) {
            const auto* bond = static_cast<const Bond*>(entry);
            take(bond->GetAtom1());
            take(bond->GetAtom2());
        } else if (entry->IsA(Geometric::classType) && (annotationType == 0 || !entry->IsA(annotationType))) {
            take(entry);
        }
        // Checked after whole entries, so a bond can pass max by two. With max 2, atom A followed
        // by bond B–C takes three objects and fails.
        if (max >= 1 && taken.GetNumItems() > max)
            return false;
    }
    return true;
}

void GeometryMonitor::PostProcess(bool storing)
{
    if (storing)
        return;
    // Registers the move event for each item, as AddMonitoredItem would, for items that arrived
    // through a read or a copy.
    for (int i = 0; i < GetNumItemsMonitoring(); ++i)
        RegisterTreeEvent(GetItem(i), Geometric::classType, eventMoved, false, nullptr);
}

void GeometryMonitor::Serialize(CArchive& ar)
{
    Monitor::Serialize(ar);
    PostProcess(ar.IsStoring());
}

void GeometryMonitor::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                             Storage* storage)
{
    Monitor::GetSetObjectProperties(ar, mode, index, key, storage);
    // Runs only at modeReadComplete, once every keyed entry has been read.
    if (mode == modeReadComplete)
        PostProcess(false);
}

void GeometryMonitor::DeepenShallowCopy()
{
    Monitor::DeepenShallowCopy();
    PostProcess(false);
}

} // namespace Orlun_MolecularDataModel
