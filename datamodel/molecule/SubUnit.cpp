/*
 * Implements the subunit: its type text is saved after the Geometric record, both in the legacy
 * archive form and as the property "SubUnit Type". Its position is computed from its subtree, not
 * stored. Property calls other than the type go straight to Object, past Geometric, and an empty
 * property name yields nothing.
 */
#include "datamodel/molecule/SubUnit.h"

#include "datamodel/objects/PropertyStorageString.h"
#include "platform/CArchive.h"

#include <string_view>

namespace Orlun_MolecularDataModel {

// Property keys are compared as views: lengths first, in which most of the
// keys that a read tries differ.
using namespace std::string_view_literals;

IMPLEMENT_MODEL_CLASS(SubUnit, Geometric)

SubUnit::SubUnit(Object* parent) : Geometric(parent) {}

// Loading reads the fields in the order storing writes them: the Geometric part first, then the
// type text.
void SubUnit::Serialize(CArchive& ar)
{
    Geometric::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_type.String();
        return;
    }
    std::string type;
    ar >> type;
    m_type = type;
}

void SubUnit::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key, Storage* storage)
{
    if (mode == modeCount) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        // One more property, the type key, on top of what Geometric counted.
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageString type(m_type.String());
        Storage::WriteProperty(ar, index, "SubUnit Type", type);
    } else if (mode == modeValue && key == "SubUnit Type"sv) {
        m_type = storage->GetText();
    } else {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

int SubUnit::GetColorSchemes(std::vector<std::string>& schemes) const
{
    return static_cast<int>(schemes.size());
}

void SubUnit::SetColorScheme(const std::string& name)
{
    if (!name.empty())
        SetColor(Color::White());
}

ObjectProperty SubUnit::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (name.empty())
        return {};
    return Object::GetPropertyAsObjectProperty(name);
}

int SubUnit::GetProperties(ObjectProperty::Array& properties) const
{
    return Object::GetProperties(properties);
}

std::string SubUnit::GetPropertyAsString(const std::string& name) const
{
    if (name.empty())
        return {};
    return Object::GetPropertyAsString(name);
}

bool SubUnit::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (name.empty())
        return false;
    return Object::SetPropertyFromString(name, value);
}

Point3d SubUnit::GetXYZ() const
{
    // A post-order walk with a stack of its own, as trees read from files may be
    // of any depth: each node's subtree is summed before its parent takes it, so
    // a nested subunit's own centre is known when its parent counts it.
    struct Pending {
        const TreeNode* node;
        int nextChild;
        double sum[3];
        int count;
    };
    // Each entry holds the sum and count of the Geometric positions found so far below its node;
    // the first entry is this subunit.
    std::vector<Pending> pending{{this, 0, {0, 0, 0}, 0}};
    for (;;) {
        Pending& top = pending.back();
        if (top.nextChild < top.node->GetNumChildren()) {
            const TreeNode* child = top.node->GetChild(top.nextChild++);
            if (child != nullptr)
                pending.push_back({child, 0, {0, 0, 0}, 0});
            continue;
        }
        const Pending done = top;
        pending.pop_back();
        const bool geometric = done.node->IsA(Geometric::classType);
        Point3d position;
        // A subunit takes the mean over its subtree, or its stored position when nothing below it
        // is Geometric; the qualified call reads the stored one without coming back here. Two
        // atoms at x 0 and x 4 give x 2.
        if (done.node->IsA(SubUnit::classType))
            position = done.count > 0 ? Point3d(done.sum[0] / done.count, done.sum[1] / done.count,
                                                done.sum[2] / done.count)
                                      : static_cast<const Geometric*>(done.node)->Geometric::GetXYZ();
        else if (geometric)
            position = static_cast<const Geometric*>(done.node)->GetXYZ();
        if (pending.empty())
            return position;
        Pending& parent = pending.back();
        for (int k = 0; k < 3; ++k)
            parent.sum[k] += done.sum[k] + (geometric ? position[k] : 0.0);
        parent.count += done.count + (geometric ? 1 : 0);
    }
}

} // namespace Orlun_MolecularDataModel
