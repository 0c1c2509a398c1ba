#!/usr/bin/python3
"""Times the peer of bench/VectorFeatureBench: RDKit's feature factory
(BuildFeatureFactory over BaseFeatures.fdef) and GetFeaturesForMol on every
molecule of egfr.sdf, hydrogens kept. Prints the time per donor, acceptor and
aromatic feature found, the figure the benchmark's time per feature is set
against. Run with Debian's python3-rdkit:

    /usr/bin/python3 bench/vector_feature_peers.py [shared testdata folder] [repetitions]
"""

import os
import sys
import time

from rdkit import Chem, RDConfig, RDLogger
from rdkit.Chem import ChemicalFeatures

FAMILIES = ("Donor", "Acceptor", "Aromatic")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    testdata = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "shared", "testdata")
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    RDLogger.DisableLog("rdApp.*")
    molecules = [m for m in Chem.SDMolSupplier(os.path.join(testdata, "sdf", "egfr.sdf"), removeHs=False) if m]
    factory = ChemicalFeatures.BuildFeatureFactory(os.path.join(RDConfig.RDDataDir, "BaseFeatures.fdef"))
    for run in range(repetitions):
        start = time.perf_counter()
        features = [f for m in molecules for f in factory.GetFeaturesForMol(m) if f.GetFamily() in FAMILIES]
        # The feature's position and its atoms, as the benchmark's features hold them.
        for feature in features:
            feature.GetPos()
            feature.GetAtomIds()
        seconds = time.perf_counter() - start
        counts = {family: sum(1 for f in features if f.GetFamily() == family) for family in FAMILIES}
        print(f"run {run + 1}: {seconds * 1e3:.1f} ms for {len(features)} features {counts} of "
              f"{len(molecules)} molecules: {seconds * 1e6 / len(features):.1f} us per feature")


if __name__ == "__main__":
    main()
