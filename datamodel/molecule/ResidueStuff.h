#pragma once
// The kinds of residue templates and of the polymers residues belong to, and
// the bond method through which a template connects a residue's atoms.

#include <cstdint>

namespace Orlun_MolecularDataModel {

class Residue;

namespace ResidueStuff {

// One kind can have several templates: the nucleotides come under several
// PDB names.
enum ResidueType : int32_t {
    Unknown = 0,
    Alanine = 1,
    Arginine = 2,
    Asparagine = 3,
    AsparticAcid = 4,
    Cysteine = 5,
    Glutamine = 6,
    GlutamicAcid = 7,
    Glycine = 8,
    Histidine = 9,
    Isoleucine = 10,
    Leucine = 11,
    Lysine = 12,
    Methionine = 13,
    Phenylalanine = 14,
    Proline = 15,
    Serine = 16,
    Threonine = 17,
    Tryptophan = 18,
    Tyrosine = 19,
    Valine = 20,
    Adenosine = 21,
    Guanosine = 22,
    Thymidine = 23,
    Cytosine = 24,
    Uridine = 25,
    PyroGlutamate = 26,
    Acetyl = 27,
    AminobutyricAcid = 28,
    MethylCytosine5 = 29,
    MethylGuanosine2 = 30,
    DihydroUridine = 31,
    DimethylGuanosine = 32,
    MethylUridine5 = 33,
    MethylAdenosine1 = 34,
    OMethylCytosine = 35,
    OMethylGuanosine = 36,
    PseudoUridine = 37,
    MethylGuanosine1 = 38,
    MethylGuanosine7 = 39,
    OMethylUridine = 40,
};

} // namespace ResidueStuff

// The kind of polymer a residue belongs to.
enum LSType : int32_t {
    LSOther = 0,
    LSAminoAcid = 1,
    LSNucleicAcid = 2,
};

// Connects a residue's atoms by their PDB atom names; non-zero when every bond
// that it counts was made.
using BondMethod = int (*)(Residue*);

} // namespace Orlun_MolecularDataModel
