#!/usr/bin/env python3
"""Checks this program's native files with python3-olefile (run by hand, never in CI).

For each NAME.qrv here written by this program, olefile must list the storage
"Molecular Data Model" with its stream "Contents" and extract that stream equal
to NAME.qrl, the flat stream of the same document. The listing goes to
olefile-listing.txt, checked in as the record of the last run.
"""
import olefile

lines = []
for name in ("cdk2", "FeCO5"):
    with olefile.OleFileIO(name + ".qrv") as ole:
        listing = ["/".join(path) for path in ole.listdir(streams=True, storages=True)]
        contents = ole.openstream("Molecular Data Model/Contents").read()
    flat = open(name + ".qrl", "rb").read()
    assert contents == flat, name + ": the stream differs from the flat file"
    lines.append("%s.qrv: %s; Contents %d bytes, equal to %s.qrl" % (name, ", ".join(listing), len(contents), name))
open("olefile-listing.txt", "w").write("\n".join(lines) + "\n")
print("\n".join(lines))
