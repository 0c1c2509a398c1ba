#pragma once
// The handler of MDL connection tables (V2000): single molfiles and SD files,
// whose records are separated by "$$$$" lines and may carry named data items.
// Each record becomes a Molecule under the import target, with its atoms (Head,
// Tail and RGroup markers among them), bonds, formal charges, wedges and data
// items; the same class writes molecules back in that layout.
//
// Reading is strict about the columns of the format and forgiving about the
// file: a record that cannot be read is dropped whole, reading resumes after
// its "$$$$", and the message names every record that was skipped. V3000
// records are skipped the same way. Atom lists become query atoms on their
// atoms (which take the list's first element), query bond types query bonds,
// and every kind of the program's "M  $3D" features is built (point offsets,
// lines, planes, centroids and points, normals, distance, angle and dihedral
// ranges, exclusion and location spheres). Records of query roots are written
// before those of the molecules.

#include "import/formats/Importer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom;
class Bond;
class Color;
class CTextArchiveParser;
class Geometric;
class AngleFeature;
class CentroidFeature;
class DihedralFeature;
class DistanceFeature;
class ExclusionFeature;
class GeometryMonitor;
class LineFeature;
class LocationFeature;
class NormalFeature;
class OrdCollection;
class PlaneFeature;
class PlaneMonitor;
class PointOffsetFeature;
class QueryAtom;
class QueryBond;

class ImportMOL : public Importer {
public:
    ImportMOL() = default;

    Importer* Copy() const override;
    // "mol", "mdl", "sd" and "sdf".
    bool IsFileType(const std::string& type) const override;
    // "mol".
    std::string GetFileType() const override;
    std::string GetFilterString() const override;
    void AppendFileTypeFilter(std::vector<std::string>& types) const override;
    // The dimension code "2D" or "3D" at index 20 of the second line.
    bool Test(CArchive& ar) override;
    // Every record of the archive, then the post-processing pass. False when no
    // record could be read; the message names each record skipped (empty after
    // a clean read). What was built stays only when the answer is true.
    bool Import(CArchive& ar, Object* parent) override;
    // One record per query root below root that has atoms, then one per
    // molecule with atoms outside any query root, separated by "$$$$" lines. A
    // record that does not fit the format is left out and named in the
    // message, and the answer is false; true when no record was left out
    // (parts of a record left out are named in the message too).
    bool Export(CArchive& ar, Object* root) override;
    bool IsExporter() const override { return true; }

    // One record into a new Molecule under parent; false, with the molecule
    // deleted and the message set, when the record cannot be read, and false
    // without a message when the data ended before a record began.
    virtual bool ImportMol(CTextArchiveParser& parser, Object* parent);
    // One record of the object; false, with nothing written, when it has more
    // than 999 atoms or bonds or coordinates too wide for the columns. count is
    // not used.
    virtual bool ExportMol(CArchive& ar, Object* object, int count);
    // The atom-block charge code as a formal charge: 1 to 3 give +3 to +1, 5 to
    // 7 give -1 to -3; any other code (4, a radical) sets nothing.
    virtual void InterpretChargeAndSet(Atom* atom, int code);
    // The atom-block code of the formal charge (numerator over denominator in
    // integer division); 0 for charges outside -3 .. +3.
    virtual int InterpretChargeAndGet(Atom* atom);
    // The MDL bond type: for a bond with a query bond, by its list (5 single
    // or double, 6 single or aromatic, 7 double or aromatic, 8 any, else 1);
    // otherwise 4 for partial double and aromatic, 2 double, 3 triple, 1
    // otherwise; 0 for no bond.
    virtual int GetMDLBondOrder(Bond* bond);
    // The bonds below the object whose MDL type is a query type (above 4).
    virtual int GetNumValidQueryBonds(const Object* object);
    // The feature record kind this writer writes for a monitor: a point
    // offset -2 (a fraction of the way), -3 (along a normal) or -1; line -4,
    // plane -5, point and centroid -7, normal -8, distance -9, angle -12,
    // dihedral -15, exclusion -16, location -17; 0 for every other class (not
    // written).
    virtual int GetMDLFeature(GeometryMonitor* monitor);
    // The colour code of a feature colour (all four bytes compared); 2 for
    // colours without a code.
    virtual int GetMDLColor(const Color& color);
    // The feature has items, and every one carries a number of the record
    // being written.
    virtual bool CanWriteFeature(GeometryMonitor* monitor);
    // The continuation lines of a feature record of that kind: the numbers of
    // its items and its values; false, with nothing written, for an unknown
    // kind, items the kind cannot hold, or a value too wide for its column.
    virtual bool WriteFeature(std::string& text, GeometryMonitor* monitor, int kind);
    // The query atom's list split at blanks and commas into entries; answers
    // their number, at most 5 (further entries stay in the array, unwritten).
    virtual int GetAtomListArray(const QueryAtom* atom, std::vector<std::string>& entries);
    // The bond stereo code of a wedge: solid 1, hashed 6, either 4, none 0.
    virtual int GetWedgeValue(int wedge) const;
    // The atom-block stereo parity from the positions: 3 for an atom marked
    // "?", 0 unless the atom is a stereocentre with four neighbours that span
    // space, else 1 (clockwise) or 2 (counter-clockwise) as MDL counts it, by
    // the neighbours' numbers in the record being written.
    virtual int GetStereoParity(Atom* atom) const;

    // ImportMol, then past the rest of a failed record: up to and including
    // its "$$$$" line.
    bool ImportNextMolecule(CTextArchiveParser& parser, Object* parent);
    // A query bond on the bond for an MDL query bond type: 5 "Single Double",
    // 6 "Single Aromatic", 7 "Double Aromatic", any other "Any".
    QueryBond* MakeQueryBond(Bond* bond, int type);
    // A point offset under parent from a towards b, at an absolute distance
    // or at a fraction of the way.
    PointOffsetFeature* MakePointOffset(Object* parent, Geometric* a, Geometric* b, float offset);
    PointOffsetFeature* MakePointOffsetPercent(Object* parent, Geometric* a, Geometric* b, float offset);
    // The other records' features under parent. The ranges show their "Range"
    // in a label that stays where it is put; a location has the radius 1.5.
    LineFeature* MakeLine(Object* parent, const OrdCollection& objects);
    PlaneFeature* MakePlane(Object* parent, const OrdCollection& objects);
    CentroidFeature* MakeCentroid(Object* parent, const OrdCollection& objects);
    NormalFeature* MakeNormal(Object* parent, Geometric* point, PlaneMonitor* plane);
    DistanceFeature* MakeDistance(Object* parent, Geometric* a, Geometric* b, float lower, float upper);
    AngleFeature* MakeAngle(Object* parent, Geometric* a, Geometric* b, Geometric* c, float lower, float upper);
    DihedralFeature* MakeDihedral(Object* parent, Geometric* a, Geometric* b, Geometric* c, Geometric* d, float lower,
                                  float upper);
    ExclusionFeature* MakeExclusion(Object* parent, const OrdCollection& objects, float radius);
    LocationFeature* MakeLocation(Object* parent, Geometric* object);

private:
    class RecordReader;

    // Flat only when the record does not state "3D": a file that says it
    // holds 3-D data is no drawing, even with every z at 0.
    bool IsReadFlat(const Molecule& molecule) const override;

    // The text of one record of the object under the title; false, with the
    // message set, when the object does not fit the format. What the record
    // leaves out is added to notes.
    bool FormatRecord(Object* object, const std::string& title, std::string& text, std::string& notes);
    // The "M  $3D" block of the record's features: each written once the
    // objects it refers to have their numbers, and numbered on from the atoms.
    // Features that cannot be written are named in notes.
    std::string FormatFeatures(const std::vector<GeometryMonitor*>& features, int numAtoms, const std::string& title,
                               std::string& notes);
    // The object's title line: its label, else "Molecule-" and its place among
    // its parent's children (from 1).
    static std::string GetTitle(const Object* object, int place);

    // Set when a record's lines ended at a "$$$$" line or the end of the data,
    // so that nothing is skipped after it.
    bool m_endOfRecord = false;
    // Set when the data ended before a record began.
    bool m_endOfData = false;
    // The first line of the record read last, which names it when it is skipped.
    std::string m_recordTitle;
    // Set while Import reads: the pass after reading perceives the rings.
    bool m_ringsPerceivedLater = false;
    // The molecules of the records read whose program line gives "3D", by
    // identifier, until the pass after reading has run.
    std::vector<uint32_t> m_stated3D;
};

} // namespace Orlun_MolecularDataModel
