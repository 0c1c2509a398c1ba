#pragma once
// Adds a zig-zag chain of carbons, from a picked atom or as a new molecule.
// A drag makes one command per step: each step removes the atoms of the step
// before (its previous atoms) and builds again, and merges into the first
// step's undo entry, so that the finished drag is one undo step. A merged
// entry keeps the first step's start and previous atoms, the state it replays
// from, and builds as the last step did.

#include "commands/CmdSketch.h"
#include "core/Point3d.h"
#include "datamodel/objects/OIV.h"
#include "datamodel/objects/OrdCollection.h"

#include <cstdint>
#include <string>

class CmdSproutChain : public CmdSketch {
public:
    using OrdCollection = Orlun_MolecularDataModel::OrdCollection;
    using Point3d = Orlun_MolecularDataModel::Point3d;

    CmdSproutChain();
    // The integer flags are kept as booleans.
    CmdSproutChain(Object* start, OrdCollection& previousAtoms, const Point3d& origin, const Point3d& direction,
                   int count, int mirror, int displayStyle, int rotateIntoView);
    CmdSproutChain(const CmdSproutChain& other) = default;
    CmdSproutChain& operator=(const CmdSproutChain& other) = default;
    ~CmdSproutChain() override;

    // The atoms the last Do built that still exist, in place of what atoms held.
    void GetCreatedAtoms(OrdCollection& atoms) const;

    Command* Copy() const override;
    // False, changing nothing, for a count below 1.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // A newer step of the same drag (same caption and start): its geometry,
    // count, flags, style and seed replace these.
    bool Merge(const Command* newer) override;

private:
    Orlun_MolecularDataModel::OIV m_start;
    Orlun_MolecularDataModel::OIV::Array m_previousAtoms;
    bool m_mirror = false;
    bool m_rotateIntoView = false;
    Point3d m_origin;
    Point3d m_direction;
    int32_t m_count = 0;
    OrdCollection m_createdAtoms;
    int32_t m_displayStyle = 0;
    // Seeds the fallback direction of the chain's placement.
    uint32_t m_seed;
};
