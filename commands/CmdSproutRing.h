#pragma once
// Adds a ring of carbons: fused onto a picked bond (taking the bond's length),
// fused onto a picked atom, in place of a lone atom, or as a new molecule.
// Aromatic rings get aromatic bonds all round. A drag merges its steps as the
// chain command does: a merged entry keeps the first step's start and
// previous atoms and builds as the last step did.

#include "commands/CmdSketch.h"
#include "core/Point3d.h"
#include "datamodel/objects/OIV.h"
#include "datamodel/objects/OrdCollection.h"

#include <cstdint>
#include <string>

class CmdSproutRing : public CmdSketch {
public:
    using OrdCollection = Orlun_MolecularDataModel::OrdCollection;
    using Point3d = Orlun_MolecularDataModel::Point3d;

    CmdSproutRing();
    // The integer flag is kept as a boolean.
    CmdSproutRing(Object* start, OrdCollection& previousAtoms, const Point3d& origin, const Point3d& direction,
                  int size, int aromatic, int displayStyle);
    CmdSproutRing(const CmdSproutRing& other) = default;
    CmdSproutRing& operator=(const CmdSproutRing& other) = default;
    ~CmdSproutRing() override;

    // The atoms the last Do built that still exist, in place of what atoms held.
    void GetCreatedAtoms(OrdCollection& atoms) const;

    Command* Copy() const override;
    // False, changing nothing, for a size below 3.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // A newer step of the same drag (same caption and start): its geometry,
    // size, flag, style and seed replace these.
    bool Merge(const Command* newer) override;

private:
    Orlun_MolecularDataModel::OIV m_start;
    Orlun_MolecularDataModel::OIV::Array m_previousAtoms;
    bool m_aromatic = false;
    Point3d m_origin;
    Point3d m_direction;
    int32_t m_size = 0;
    OrdCollection m_createdAtoms;
    int32_t m_displayStyle = 0;
    // Seeds the fallback direction of the ring's fusion.
    uint32_t m_seed;
};
