#!/usr/bin/python3
"""Times the peer of bench/NativeDocumentBench: a PyMOL session file of the same
structure, cmd.save("1aon.pse") and cmd.load of it into an empty session. Run
with Debian's pymol:

    /usr/bin/python3 bench/native_document_peers.py [shared testdata folder] [repetitions]
"""

import os
import sys
import tempfile
import time

from pymol import cmd


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    testdata = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "shared", "testdata")
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    pdb = os.path.join(testdata, "pdb", "1aon.pdb")
    session = os.path.join(tempfile.gettempdir(), "1aon.pse")
    for run in range(repetitions):
        cmd.reinitialize()
        cmd.load(pdb, "1aon")
        start = time.perf_counter()
        cmd.save(session)
        saved = time.perf_counter() - start
        cmd.reinitialize()
        start = time.perf_counter()
        cmd.load(session)
        opened = time.perf_counter() - start
        print(f"run {run + 1}: save {saved:.3f} s, open {opened:.3f} s, "
              f"{os.path.getsize(session)} bytes, {cmd.count_atoms('all')} atoms")


if __name__ == "__main__":
    main()
