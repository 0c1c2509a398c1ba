#!/usr/bin/env python3
"""Writes native documents as other writers lay them out, for the reader's tests.

Run once from this folder; the outputs are checked in and CI never runs this.
The flat streams cdk2.qrl and FeCO5.qrl (written by this program) are wrapped:

  python-root-contents.qrv     "CONTENTS" straight in the root, regular sectors
                               allocated in reverse order
  python-substorage-upper.qrv  "MOLECULAR DATA MODEL"/"contents" with a small
                               stream of display settings beside it
  python-mini-stream.qrv       "Molecular Data Model"/"Contents" below 4,096
                               bytes, in the mini stream, mini sectors reversed
  gsf-createole-root.qrv       `gsf createole` (libgsf-bin) of a file CONTENTS

The compound-file layout is the published one (version 3, 512-byte sectors).
"""
import os
import shutil
import struct
import subprocess
import tempfile

SECTOR = 512
MINI = 64
CUTOFF = 4096
FREE, END, FATSECT = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD
NOSTREAM = 0xFFFFFFFF


class Node:
    def __init__(self, name, data=None, children=None):
        self.name, self.data, self.children = name, data, children or []
        self.start, self.size = END, 0


def order_key(node):
    return (len(node.name), node.name.upper())


def write_cfb(path, children):
    root = Node("Root Entry", children=children)
    entries = []

    def number(node):
        node.index = len(entries)
        entries.append(node)
        for child in node.children:
            number(child)

    number(root)

    # Mini stream: small streams, their mini sectors allocated in reverse.
    small = [e for e in entries if e.data is not None and len(e.data) < CUTOFF]
    mini_fat, mini_data = [], bytearray()
    for node in small:
        count = (len(node.data) + MINI - 1) // MINI
        first = len(mini_fat)
        slots = list(range(first, first + count))[::-1]
        mini_fat.extend([FREE] * count)
        mini_data.extend(b"\0" * count * MINI)
        for i, slot in enumerate(slots):
            mini_fat[slot] = slots[i + 1] if i + 1 < len(slots) else END
            piece = node.data[i * MINI:(i + 1) * MINI]
            mini_data[slot * MINI:slot * MINI + len(piece)] = piece
        node.start, node.size = (slots[0] if slots else END), len(node.data)

    # Regular sectors, each chain allocated back to front.
    sectors = []
    fat = []

    def allocate(data):
        count = (len(data) + SECTOR - 1) // SECTOR
        if count == 0:
            return END
        first = len(sectors)
        slots = list(range(first, first + count))[::-1]
        sectors.extend([b""] * count)
        fat.extend([FREE] * count)
        for i, slot in enumerate(slots):
            fat[slot] = slots[i + 1] if i + 1 < len(slots) else END
            sectors[slot] = data[i * SECTOR:(i + 1) * SECTOR].ljust(SECTOR, b"\0")
        return slots[0]

    for node in entries:
        if node.data is not None and len(node.data) >= CUTOFF:
            node.start, node.size = allocate(node.data), len(node.data)
    root.start, root.size = allocate(bytes(mini_data)), len(mini_data)
    mini_fat_bytes = struct.pack("<%dI" % len(mini_fat), *mini_fat)
    mini_fat_start = allocate(mini_fat_bytes) if mini_fat else END
    mini_fat_count = (len(mini_fat_bytes) + SECTOR - 1) // SECTOR

    # Directory: siblings as a balanced tree in the format's name order.
    def tree(nodes):
        if not nodes:
            return NOSTREAM
        nodes = sorted(nodes, key=order_key)
        middle = len(nodes) // 2
        node = nodes[middle]
        node.left, node.right = tree(nodes[:middle]), tree(nodes[middle + 1:])
        return node.index

    for node in entries:
        node.left = node.right = NOSTREAM
    for node in entries:
        node.child = tree(node.children) if node.data is None else NOSTREAM
    directory = bytearray()
    for node in entries:
        name = node.name.encode("utf-16-le") + b"\0\0"
        kind = 5 if node is root else (2 if node.data is not None else 1)
        directory += struct.pack("<64sHBB3I16sI8s8sIII", name, len(name), kind, 1, node.left, node.right,
                                 node.child, b"\0" * 16, 0, b"\0" * 8, b"\0" * 8, node.start, node.size, 0)
    while len(directory) % SECTOR:
        directory += struct.pack("<64sHBB3I16sI8s8sIII", b"", 0, 0, 0, NOSTREAM, NOSTREAM, NOSTREAM,
                                 b"\0" * 16, 0, b"\0" * 8, b"\0" * 8, 0, 0, 0)
    directory_start = allocate(bytes(directory))

    # The FAT covers itself.
    fat_count = 1
    while (len(sectors) + fat_count) * 4 > fat_count * SECTOR:
        fat_count += 1
    fat_first = len(sectors)
    fat.extend([FATSECT] * fat_count)
    fat.extend([FREE] * (fat_count * SECTOR // 4 - len(fat)))
    fat_bytes = struct.pack("<%dI" % len(fat), *fat)
    for i in range(fat_count):
        sectors.append(fat_bytes[i * SECTOR:(i + 1) * SECTOR])
    assert fat_count <= 109

    difat = [fat_first + i for i in range(fat_count)] + [FREE] * (109 - fat_count)
    header = struct.pack("<8s16sHHHHH6sIIIIIIIII109I", bytes.fromhex("D0CF11E0A1B11AE1"), b"\0" * 16,
                         0x3E, 3, 0xFFFE, 9, 6, b"\0" * 6, 0, fat_count, directory_start, 0, CUTOFF,
                         mini_fat_start, mini_fat_count, END, 0, *difat)
    with open(path, "wb") as out:
        out.write(header)
        for sector in sectors:
            out.write(sector)


def main():
    cdk2 = open("cdk2.qrl", "rb").read()
    small = open("FeCO5.qrl", "rb").read()
    assert len(cdk2) > CUTOFF and len(small) < CUTOFF
    write_cfb("python-root-contents.qrv", [Node("CONTENTS", cdk2)])
    write_cfb("python-substorage-upper.qrv",
              [Node("MOLECULAR DATA MODEL", children=[Node("contents", cdk2)]), Node("Display Settings", b"\1" * 100)])
    write_cfb("python-mini-stream.qrv", [Node("Molecular Data Model", children=[Node("Contents", small)])])
    with tempfile.TemporaryDirectory() as folder:
        shutil.copy("cdk2.qrl", os.path.join(folder, "CONTENTS"))
        subprocess.run(["gsf", "createole", os.path.abspath("gsf-createole-root.qrv"), "CONTENTS"], cwd=folder,
                       check=True)


if __name__ == "__main__":
    main()
