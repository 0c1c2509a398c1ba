#pragma once
// The 56 residue templates of proteins and nucleic acids, keyed by the PDB
// residue name. Built when the data-model library loads, never changed, freed
// when it unloads. No lookup fails: unknown or null names and unknown types
// give the "UNK" template. Names match exactly (no trimming, no case folding).

#include "core/ExitFunction.h"
#include "datamodel/molecule/ResidueStuff.h"
#include "platform/CMapStringTo.h"

#include <cstdint>

namespace Orlun_MolecularDataModel {

class ResidueData;

class ResiduePool {
public:
    // The single pool, created on the first call.
    static ResiduePool* GetResiduePool();

    ResidueData* GetResidueData(const char* name) const;
    ResidueStuff::ResidueType GetResidueType(const char* name) const;
    LSType GetLSType(const char* name) const;
    // The first template of that type in the map's iteration order (which
    // decides among the nucleotides' several names).
    ResidueData* GetResidueData(ResidueStuff::ResidueType type) const;

private:
    ResiduePool();
    ~ResiduePool();
    ResiduePool(const ResiduePool&) = delete;
    ResiduePool& operator=(const ResiduePool&) = delete;

    // The "UNK" template, the fallback of every lookup.
    ResidueData* ReturnNullResData() const;

    // Run at unload.
    static void DeleteResiduePool();

    int32_t m_count = 0;
    // PDB name to template; owns the templates.
    CMapStringTo<ResidueData*> m_map;

    static ResiduePool* m_pInstance;
    static ExitFunction m_exitFunction;
};

} // namespace Orlun_MolecularDataModel
