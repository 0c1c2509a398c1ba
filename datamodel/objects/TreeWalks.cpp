#include "datamodel/objects/TreeWalks.h"

#include <atomic>

namespace Orlun_MolecularDataModel {

namespace {

// Relaxed: a tally, read by tests once the walks are over.
std::atomic<long> walks{0};

} // namespace

long GetTreeWalkCount()
{
    return walks.load(std::memory_order_relaxed);
}

void CountTreeWalk()
{
    walks.fetch_add(1, std::memory_order_relaxed);
}

} // namespace Orlun_MolecularDataModel
