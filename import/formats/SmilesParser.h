#pragma once
// The SMILES parser: one SMILES text becomes a graph of atom and bond records
// (elements, charges, isotopes, bracket hydrogens as atoms, bond orders, ring
// closures, stereo marks, geometry classes) with rough template coordinates.
// It knows nothing of the data model; the SMILES reader builds on it. Parses
// run one at a time: the last error is kept module-wide.

#include "core/Point3d.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orlun_MolecularDataModel {

struct SmilesBond;

struct SmilesAtom {
    enum ChiralityClass { Unspecified = 0, Default = 1, Tetrahedral = 2, AlleneLike = 3, Planar = 4,
                          Bipyramidal = 5, Octahedral = 6 };
    // Geometry classes 2 to 6 are the chirality classes above.
    enum GeometryClass { Linear = 7, Trigonal = 8, Single = 9, NoGeometry = 10 };

    int number = 0;
    int organic = 0;
    int aromatic = 0;
    int element = 0;
    int charge = 0;
    int chiralityClass = Unspecified;
    // 0 none, 1 "@", 2 "@@", or the number written after the class.
    int chiralityOrder = 0;
    float isotopeMass = 0.0f;
    // From a bracket; -1 when absent.
    int hydrogenCount = -1;
    // Sorted by the number of the atom at the other end, records with no
    // other end last.
    std::vector<SmilesBond*> bonds;
    // The records in the order the text meets them: preceding atom, bracket
    // hydrogens, ring closures by digit, branches, next atom. Stereo marks
    // are read in this order.
    std::vector<SmilesBond*> textOrder;
    int bondCount = 0;
    // Records that have both ends.
    int connectedBondCount = 0;
    bool inRing = false;
    int implicitHydrogens = 0;
    int valenceUsed = 0;
    int lonePairs = 0;
    int geometryClass = 0;
    Point3d position;
    std::vector<Point3d> vectors;
    int fragment = 0;
};

struct SmilesBond {
    enum Type { NotGiven = -1, NoBond = 0, SingleBond = 1, DoubleBond = 2, TripleBond = 3, Aromatic = 4,
                Down = 5, Up = 6 };

    SmilesAtom* first = nullptr;
    // Empty for an unmatched ring closure or a bond symbol that ends the text.
    SmilesAtom* second = nullptr;
    int type = NotGiven;
    int ringClosure = 0;
    // Double-bond configuration: 0 none, 1 or 2.
    int mark = 0;
    int number = 0;
    // Where the text gave the record, for messages.
    int position = 0;

    SmilesAtom* Other(const SmilesAtom* atom) const { return atom == first ? second : first; }
};

struct SmilesGraph {
    // Indexed by atom number minus 1; the records live as long as the graph.
    std::vector<std::unique_ptr<SmilesAtom>> atoms;
    std::vector<std::unique_ptr<SmilesBond>> bonds;
    // The text after the SMILES; empty when none.
    std::string name;

    int AtomCount() const { return static_cast<int>(atoms.size()); }
    int BondCount() const { return static_cast<int>(bonds.size()); }
};

struct SmilesError {
    std::string text;
    int position = 0;
    std::string message;
    // Warnings of the latest parse, in order.
    std::vector<std::string> warnings;
};

// Code 100 parses with the SMILES grammar; any other code, or an error,
// answers nothing. Freeing the graph releases every record.
std::unique_ptr<SmilesGraph> parseSmiles(std::string_view text, int code);

// Gives every atom a rough position from its geometry class's template
// vectors, bonds of unit length.
void BuildSmilesCoordinates(SmilesGraph& graph);

const SmilesError& GetLastSmilesError();

// The template vectors of a geometry class, in bond-list order.
std::vector<Point3d> SmilesTemplateVectors(int geometryClass);

} // namespace Orlun_MolecularDataModel
