#!/usr/bin/python3
"""Times the peer of bench/CarFileBench on the same tiled archive: Open Babel's
CAR reader, `obabel -icar F -onul` (every molecule read, nothing written; it
reads no MDF file and bonds by distance). Run with Debian's openbabel:

    /usr/bin/python3 bench/car_peers.py [copies] [shared testdata folder]

The archive is built as the benchmark builds it: nylon.car's atoms repeated
(1000 copies by default), each copy ended by an "end" line."""

import os
import subprocess
import sys
import tempfile
import time


def tiled_file(copies, testdata):
    with open(os.path.join(testdata, "car", "nylon.car"), "rb") as f:
        lines = f.read().split(b"\n")
    header = b"\n".join(lines[:4]) + b"\n"
    end = next(i for i in range(4, len(lines)) if lines[i].startswith(b"end"))
    atoms = b"\n".join(lines[4:end]) + b"\n"
    path = os.path.join(tempfile.gettempdir(), f"car-peers-{copies}.car")
    with open(path, "wb") as out:
        out.write(header + (atoms + b"end\n") * copies + b"end\n")
    return path


def main():
    copies = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    here = os.path.dirname(os.path.abspath(__file__))
    testdata = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "..", "shared", "testdata")
    path = tiled_file(copies, testdata)
    for run in range(3):
        start = time.perf_counter()
        subprocess.run(["obabel", "-icar", path, "-onul"], check=True, capture_output=True)
        print(f"Open Babel run {run + 1}: {time.perf_counter() - start:.2f} s for {copies * 117} atoms")


if __name__ == "__main__":
    main()
