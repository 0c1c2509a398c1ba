/*
 * Tethers two or more objects, atoms or the two classes looked up by name, with no two in one
 * molecule. Each end is labelled with the monitor's ID, and lines to the first end can be added.
 * There is nothing to compute: Calculate only clears the recalc flag, and the position cannot be
 * set. The items are the selected objects, watched for moves, and the lines flag is saved in both
 * archive forms.
 */
#include "datamodel/monitors/TupleMonitor.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/MonitorFlag.h"
#include "datamodel/objects/AncestorIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <unordered_set>
#include <vector>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(TupleMonitor, GeometryMonitor)

namespace {

const char displayLinesKey[] = "TupleMonitor Display Lines";

} // namespace

TupleMonitor::TupleMonitor()
{
    // This runs only on the first default construction in the process, so SetCommonName is called
    // once.
    static const bool named = [this] {
        SetCommonName("Tether");
        return true;
    }();
    (void)named;
    // Every tether starts in tetherColor.
    SetColor(tetherColor);
}

TupleMonitor::TupleMonitor(Object* parent, const OrdCollection& selection) : GeometryMonitor(parent)
{
    SetColor(tetherColor);
    OrdCollection objects;
    TetheredObjects(selection, objects);
    // Only Geometric objects are watched, and each becomes an item.
    for (int i = 0; i < objects.GetSize(); ++i)
        if (Object* object = objects.GetAt(i); object->IsA(Geometric::classType))
            RegisterTreeEvent(object, Geometric::classType, eventMoved, false, nullptr);
}

TupleMonitor::TupleMonitor(const TupleMonitor& other) : GeometryMonitor(other), m_displayLines(other.m_displayLines)
{
}

Base* TupleMonitor::ShallowCopy() const
{
    return ShallowCopyOK() ? new TupleMonitor(*this) : nullptr;
}

void TupleMonitor::TetheredObjects(const OrdCollection& selection, OrdCollection& objects)
{
    // The filter below keeps only atoms and the classes found by name.
    ExtractObjects(selection, objects, 0);
    // Centroids and points are found by name: their classes join unchanged
    // once they exist.
    std::vector<unsigned> types{Atom::classType};
    // A name that is not registered gives 0 and is left out of the filter.
    for (const char* name : {"XXCentroidMonitor", "XXPointFeature"})
        if (const unsigned type = Base::FindClassType(name); type != 0)
            types.push_back(type);
    objects.ApplyFilter(types.data(), static_cast<int>(types.size()), BaseCollection::keepPassing);
}

bool TupleMonitor::CanCreate(const OrdCollection& selection)
{
    OrdCollection objects;
    TetheredObjects(selection, objects);
    // A tether needs at least two objects.
    if (objects.GetSize() < 2)
        return false;
    std::unordered_set<const Object*> molecules;
    for (int i = 0; i < objects.GetSize(); ++i) {
        // Only the nearest Molecule ancestor counts, and objects without one are never compared.
        // For example, atoms from molecules A, B, A fail at the third.
        AncestorIterator ancestors(objects.GetAt(i), Molecule::classType, false);
        if (const Object* molecule = ancestors.GetNext(); molecule != nullptr && !molecules.insert(molecule).second)
            return false;
    }
    return true;
}

std::string TupleMonitor::GetCommonName() const
{
    return "Tether";
}

Point3d TupleMonitor::GetXYZ() const
{
    // Recalculate runs first, though here Calculate only clears the flag.
    Recalculate();
    return GeometryMonitor::GetXYZ();
}

// Ignored: a tether has no position of its own to set.
void TupleMonitor::SetXYZ(const Point3d&) {}

void TupleMonitor::Calculate()
{
    SetNeedsRecalc(false);
}

void TupleMonitor::NormalDisplay(DisplayList3D& list)
{
    // A damaged file may leave fewer.
    if (GetNumItemsMonitoring() < 2)
        return;
    const Color color = GetDrawColor();
    // Every end shows the monitor's ID as its text.
    const std::string label = NumberText::Format("%d", static_cast<int>(GetID()));
    const auto* first = static_cast<const Geometric*>(GetItem(0));
    const Point3d p = first->GetXYZ();
    // Every label gets the first item's annotation distance as its offset, so all labels share one
    // offset.
    const double zOffset = Distance(p, first->GetAnnotationXYZ());
    for (int i = 0; i < GetNumItemsMonitoring(); ++i) {
        const auto* item = static_cast<const Geometric*>(GetItem(i));
        const Point3d position = item->GetXYZ();
        // Hidden items get no label, but they still count toward the two-item minimum.
        if (item->IsVisible())
            list.Add(Text3DPrimitive(label.c_str(), position, zOffset, color, TextPrimitive::Helvetica, 12, GetOID()));
        // Lines run from the first item to each item, drawn only when both ends are visible.
        if (m_displayLines && first->IsVisible() && item->IsVisible())
            list.Add(LinePrimitive(p, position, color, 1, GetOID()));
    }
}

int TupleMonitor::GetProperties(ObjectProperty::Array& properties) const
{
    Geometric::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Show lines"));
    return static_cast<int>(properties.size());
}

ObjectProperty TupleMonitor::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Show lines"))
        return ObjectProperty("Show lines", GetPropertyAsString("Show lines"),
                              ObjectProperty::Readable | ObjectProperty::Writable, ObjectProperty::BooleanProperty);
    return GeometryMonitor::GetPropertyAsObjectProperty(name);
}

std::string TupleMonitor::GetPropertyAsString(const std::string& name) const
{
    // Capitalized "True" or "False", unlike StructureMonitor's flags.
    if (EqualsNoCase(name, "Show lines"))
        return GetDisplayLines() ? "True" : "False";
    return GeometryMonitor::GetPropertyAsString(name);
}

bool TupleMonitor::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (name.empty())
        return false;
    if (EqualsNoCase(name, "Show lines")) {
        SetDisplayLines(ReadsAsTrue(value));
        return true;
    }
    return GeometryMonitor::SetPropertyFromString(name, value);
}

void TupleMonitor::Serialize(CArchive& ar)
{
    GeometryMonitor::Serialize(ar);
    SerializeFlag(ar, m_displayLines);
    // After loading, this only clears the recalc flag.
    if (ar.IsLoading())
        Calculate();
}

void TupleMonitor::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                          Storage* storage)
{
    if (mode == modeCount) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        // One entry, for the lines flag.
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, displayLinesKey, Storage::BoolStorage, m_displayLines);
    } else if (mode == modeValue && key == displayLinesKey) {
        m_displayLines = storage->GetNumber<bool>();
    } else {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        // modeReadComplete ends a keyed read and likewise clears the recalc flag.
        if (mode == modeReadComplete)
            Calculate();
    }
}

} // namespace Orlun_MolecularDataModel
