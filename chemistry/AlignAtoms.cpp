/*
 * Superposes molecules joined by tethers in two stages. SetApplyTo turns the TupleMonitors of a
 * collection into tables of items per molecule and tether, and FindMolecule traces each item,
 * through nested geometry monitors, to its molecule. Align reduces each molecule's items on a
 * tether to one mean point, fits every molecule onto molecule 0, then refines all of them against
 * the pooled tether means, with PerformFit moving the atoms. Align works only from the tables the
 * last SetApplyTo built.
 */
#include "chemistry/AlignAtoms.h"

#include "chemistry/ScratchIndex.h"
#include "core/Matrix3x3.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/GeometryMonitor.h"
#include "datamodel/monitors/TupleMonitor.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"

#include <unordered_map>
#include <unordered_set>

namespace Orlun_MolecularDataModel {

namespace {
// Each pass recomputes the pooled tether means from the moved atoms, so later passes aim at means
// shifted by the earlier ones.
constexpr int refinementPasses = 4;
} // namespace

AlignAtoms::AlignAtoms() = default;

AlignAtoms::~AlignAtoms() = default;

void AlignAtoms::SetApplyTo(const OrdCollection* objects)
{
    // A null collection keeps the tables of the previous call, whereas an empty one clears them.
    if (objects == nullptr)
        return;
    m_molecules.clear();
    m_items.clear();

    std::vector<const TupleMonitor*> tethers;
    for (int i = 0; i < objects->GetSize(); ++i) {
        Object* object = objects->GetAt(i);
        if (object != nullptr && object->IsA(TupleMonitor::classType))
            tethers.push_back(static_cast<const TupleMonitor*>(object));
    }
    m_numTethers = tethers.size();

    // (tether, item, molecule number) for every item that lies in a molecule.
    struct Placed {
        size_t tether;
        Object* item;
        size_t molecule;
    };
    std::vector<Placed> placed;
    // Decides "seen before": scratch words left by other walks mean nothing here.
    std::unordered_map<const Object*, size_t> numbers;
    for (size_t t = 0; t < tethers.size(); ++t) {
        for (int i = 0; i < tethers[t]->GetNumItemsMonitoring(); ++i) {
            Object* item = tethers[t]->GetItem(i);
            Object* molecule = item != nullptr ? FindMolecule(item) : nullptr;
            // Items with no molecule, null ones included, join no table and so play no part in any
            // fit.
            if (molecule == nullptr)
                continue;
            // Tether 0 with items in molecules A and B, then tether 1 with items in B and C,
            // numbers A=0, B=1, C=2. An item listed twice is recorded twice and weighs double in
            // its mean.
            auto [entry, added] = numbers.try_emplace(molecule, m_molecules.size());
            if (added) {
                ScratchIndex::Set(molecule, entry->second);
                m_molecules.push_back(molecule);
            }
            placed.push_back({t, item, entry->second});
        }
    }

    // Every molecule gets a slot for every tether, empty where the tether has no item in it.
    m_items.assign(m_molecules.size(), std::vector<Items>(m_numTethers));
    for (const Placed& p : placed)
        m_items[p.molecule][p.tether].push_back(p.item);
}

Object* AlignAtoms::FindMolecule(Object* item)
{
    // Monitors read from a file may nest deeply or refer back to each other.
    std::vector<Object*> pending{item};
    std::unordered_set<const Object*> visited;
    while (!pending.empty()) {
        Object* object = pending.back();
        pending.pop_back();
        // Each object is expanded once, so cycles end and shared sub-monitors are not walked
        // again.
        if (!visited.insert(object).second)
            continue;
        if (object->IsA(Atom::classType)) {
            // The nearest Molecule ancestor wins. An atom with none yields nothing, and the search
            // goes on with the objects still pending.
            for (TreeNode* node = object->GetParent(); node != nullptr; node = node->GetParent())
                if (node->IsA(Molecule::classType))
                    return static_cast<Object*>(node);
        } else if (object->IsA(GeometryMonitor::classType)) {
            const auto* monitor = static_cast<const GeometryMonitor*>(object);
            // Reversed, so that the first item is searched first.
            for (int i = monitor->GetNumItemsMonitoring() - 1; i >= 0; --i)
                if (Object* child = monitor->GetItem(i))
                    pending.push_back(child);
        }
    }
    return nullptr;
}

Point3d AlignAtoms::GetCenter(const Point3d::Array& points)
{
    Point3d sum = Point3d::origin;
    for (const Point3d& point : points)
        sum = sum + point;
    // An empty array gives the origin instead of dividing by zero.
    return points.empty() ? sum : sum / static_cast<double>(points.size());
}

Point3d AlignAtoms::MeanPosition(const Items& items)
{
    Point3d::Array points;
    points.reserve(items.size());
    for (const Object* item : items)
        points.push_back(static_cast<const Geometric*>(item)->GetXYZ());
    return GetCenter(points);
}

void AlignAtoms::PerformFit(const Point3d::Array& moving, const Point3d::Array& target, Object* molecule)
{
    std::vector<Geometric*> atoms;
    Point3d::Array positions;
    DescendentIterator walk(molecule, Atom::classType, true);
    while (Object* atom = walk.GetNext()) {
        atoms.push_back(static_cast<Geometric*>(atom));
        positions.push_back(atoms.back()->GetXYZ());
    }
    // The fit rewrites positions in place, and they are written back by index, so atoms and
    // positions must stay in the same order.
    RMSBestFit(moving, target, positions);
    for (size_t i = 0; i < atoms.size(); ++i)
        atoms[i]->SetXYZ(positions[i]);
}

void AlignAtoms::Align()
{
    const size_t count = m_molecules.size();
    if (count < 2)
        return;

    for (size_t m = 1; m < count; ++m) {
        Point3d::Array moving;
        Point3d::Array target;
        for (size_t t = 0; t < m_numTethers; ++t) {
            // Only tethers with items in both this molecule and molecule 0 give a point pair. A
            // molecule sharing none with molecule 0 skips this stage and is moved only by the
            // refinement.
            if (m_items[0][t].empty() || m_items[m][t].empty())
                continue;
            moving.push_back(MeanPosition(m_items[m][t]));
            target.push_back(MeanPosition(m_items[0][t]));
        }
        if (!moving.empty())
            PerformFit(moving, target, m_molecules[m]);
    }

    for (int pass = 0; pass < refinementPasses; ++pass) {
        Point3d::Array averages(m_numTethers);
        for (size_t t = 0; t < m_numTethers; ++t) {
            Items all;
            for (size_t m = 0; m < count; ++m)
                all.insert(all.end(), m_items[m][t].begin(), m_items[m][t].end());
            // Items are pooled, not molecule means. Two items at x=0 and x=2 in molecule 0 and one
            // at x=4 in molecule 1 give x=2, so the side with more items pulls harder.
            averages[t] = MeanPosition(all);
        }
        // Every molecule, molecule 0 included, moves toward means fixed for the whole pass.
        for (size_t m = 0; m < count; ++m) {
            Point3d::Array moving;
            Point3d::Array target;
            for (size_t t = 0; t < m_numTethers; ++t) {
                if (m_items[m][t].empty())
                    continue;
                moving.push_back(MeanPosition(m_items[m][t]));
                target.push_back(averages[t]);
            }
            if (!moving.empty())
                PerformFit(moving, target, m_molecules[m]);
        }
    }
}

} // namespace Orlun_MolecularDataModel
