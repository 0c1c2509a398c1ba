/*
 * Answers whether one bondable object lies within a set number of bonds of another. It gathers
 * everything reachable from an origin level by level and keeps that list until a different origin
 * is asked about.
 */
#include "datamodel/monitors/BondReach.h"

#include "datamodel/molecule/Bondable.h"

#include <algorithm>

namespace Orlun_MolecularDataModel {

bool BondReach::Reaches(const Bondable* origin, const Bondable* other)
{
    if (origin != m_origin)
        Gather(origin);
    return std::find(m_reached.begin(), m_reached.end(), other) != m_reached.end();
}

void BondReach::Gather(const Bondable* origin)
{
    // Level by level; a few dozen objects, so a linear search keeps them once.
    m_origin = origin;
    m_reached.assign(1, origin);
    size_t levelStart = 0;
    // Each pass adds the objects one bond further out; with m_bonds 4 the list ends at the 1-5
    // neighbours.
    for (int level = 0; level < m_bonds; ++level) {
        const size_t levelEnd = m_reached.size();
        for (size_t i = levelStart; i < levelEnd; ++i) {
            const Bondable* object = m_reached[i];
            for (int b = 0; b < object->GetNumBonds(); ++b) {
                const Bondable* neighbour = object->GetAttached(b);
                if (neighbour != nullptr && std::find(m_reached.begin(), m_reached.end(), neighbour) == m_reached.end())
                    m_reached.push_back(neighbour);
            }
        }
        levelStart = levelEnd;
    }
}

} // namespace Orlun_MolecularDataModel
