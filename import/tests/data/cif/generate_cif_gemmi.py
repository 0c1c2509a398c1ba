#!/usr/bin/python3
# Writes cif-gemmi.txt, what gemmi (python3-gemmi, Debian) reads from each CIF
# file named on the command line.
#
# Small-molecule files, per data block with atom sites: the cell, the space
# group's number, each site (label, element, fractional x, y, z) and every
# site of the whole unit cell (get_all_unit_cell_sites, wrapped into [0, 1)).
# mmCIF files, per model: the atoms, the residues, the sums of x, y and z, the
# atoms per label_asym_id and per element. A file in which gemmi finds no
# model (1bna.cif lacks auth_seq_id) is counted here from its atom-site rows,
# a residue wherever the chain, number (label_seq_id), insertion code or name
# changes. A file without atom sites is listed as "refused".
#
#   /usr/bin/python3 generate_cif_gemmi.py *.cif > cif-gemmi.txt
import os
import sys
from collections import Counter

import gemmi


def small(path, document):
    print("file", os.path.basename(path))
    for block in document:
        if block.find_value("_atom_site_fract_x") is None and not block.find("_atom_site_", ["fract_x"]):
            continue
        structure = gemmi.make_small_structure_from_block(block)
        cell = structure.cell
        group = structure.find_spacegroup()
        print("block", block.name)
        print("cell %.5f %.5f %.5f %.4f %.4f %.4f" % (cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma))
        print("group", group.number if group else 1)
        for site in structure.sites:
            print("site %s %s %.5f %.5f %.5f" % (site.label, site.element.name, *site.fract.tolist()))
        for site in structure.get_all_unit_cell_sites():
            wrapped = [value - int(value // 1) for value in site.fract.tolist()]
            print("cellsite %.5f %.5f %.5f" % tuple(wrapped))


def element_of(symbol):
    return gemmi.Element(symbol).name


def counted_from_rows(block):
    table = block.find("_atom_site.", ["label_asym_id", "label_seq_id", "?pdbx_PDB_ins_code", "label_comp_id",
                                       "type_symbol", "Cartn_x", "Cartn_y", "Cartn_z", "?pdbx_PDB_model_num"])
    models = {}
    for row in table:
        model = row[8] if row.has(8) else "1"
        counts = models.setdefault(model, {"atoms": 0, "residues": 0, "sum": [0.0, 0.0, 0.0],
                                           "chains": Counter(), "elements": Counter(), "last": None})
        key = (row[0], row[1], row[2] if row.has(2) else "", row[3])
        if key != counts["last"]:
            counts["residues"] += 1
            counts["last"] = key
        counts["atoms"] += 1
        for axis in range(3):
            counts["sum"][axis] += float(row[5 + axis])
        counts["chains"][row[0]] += 1
        counts["elements"][element_of(row[4])] += 1
    return list(models.values())


def counted_by_gemmi(structure):
    models = []
    for model in structure:
        counts = {"atoms": 0, "residues": 0, "sum": [0.0, 0.0, 0.0], "chains": Counter(), "elements": Counter()}
        for chain in model:
            for residue in chain:
                counts["residues"] += 1
                for atom in residue:
                    counts["atoms"] += 1
                    for axis, value in enumerate(atom.pos.tolist()):
                        counts["sum"][axis] += value
                    counts["chains"][residue.subchain] += 1
                    counts["elements"][atom.element.name] += 1
        models.append(counts)
    return models


def macromolecular(path, document):
    print("file", os.path.basename(path))
    block = document.sole_block()
    if block.find_value("_atom_site.Cartn_x") is None and not block.find("_atom_site.", ["Cartn_x"]):
        print("refused")
        return
    structure = gemmi.make_structure_from_block(block)
    models = counted_by_gemmi(structure) if len(structure) > 0 else counted_from_rows(block)
    for index, counts in enumerate(models):
        print("model %d atoms %d residues %d sum %.3f %.3f %.3f" % (index + 1, counts["atoms"], counts["residues"],
                                                                    *counts["sum"]))
        for name, count in sorted(counts["chains"].items()):
            print("chain %s %d" % (name, count))
        for name, count in sorted(counts["elements"].items()):
            print("element %s %d" % (name, count))


for path in sys.argv[1:]:
    document = gemmi.cif.read(path)
    if any(block.find_value("_atom_site.Cartn_x") is not None or block.find("_atom_site.", ["Cartn_x"])
           or block.find("_chem_comp_atom.", ["atom_id"]) for block in document):
        macromolecular(path, document)
    else:
        small(path, document)
