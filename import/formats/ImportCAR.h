#pragma once
// Coordinate archive files (".car", "!KORVAT archive" versions 2 and 3) with
// their connectivity files (the same name with ".mdf", "!KORVAT
// molecular_data" versions 3 and 4). The archive gives molecules ("end" ends
// one, two in a row end the atoms), residues, atoms with element, charge and
// Cartesian position, and with "PBC=ON" a cell; the connectivity file gives the
// bonds, those across cell faces or to symmetry images too.
//
// A connectivity file that is missing, of another kind or at odds with the
// archive leaves its message, but the structure is still read: bonds by
// distance without a cell, the cell's proximity bonds with one.

#include "import/formats/Importer.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class CFile;

namespace Orlun_MolecularDataModel {

class Atom;
class Atom3d;
class Matrix3x3;
class Point3d;

class ImportCAR : public Importer {
public:
    Importer* Copy() const override { return new ImportCAR(*this); }
    bool IsFileType(const std::string& type) const override { return type == "car"; }
    std::string GetFileType() const override { return "car"; }
    std::string GetFilterString() const override { return "ObrenixII CAR Files (*.car) |*.car|"; }
    // The first line begins "!KORVAT archive 2" or "!KORVAT archive 3".
    bool Test(CArchive& ar) override;

    // Reads the archive and its connectivity file below parent. Fails, parent
    // as it was, when the header is not of version 2 or 3, an atom line is too
    // short or holds no number where one belongs (the message names the line)
    // or no atom is read. Otherwise true; notes and connectivity failures stay
    // in the message.
    bool Import(CArchive& ar, Object* parent) override;

    // The connectivity file of an archive at path: the file name's extension
    // replaced by (or, without one, followed by) ".mdf"; empty for an empty path.
    static std::string ConnectivityPath(const std::string& path);

protected:
    // Marks every molecule below parent as 3-D ("3DMol" = 1) and deletes the
    // empty named groups below it.
    virtual void Cleanup(Object* parent);
    // The connectivity file at path, open for reading; null when there is
    // none. A test or a fuzz harness hands one from memory instead.
    virtual std::unique_ptr<CFile> OpenConnectivityFile(const std::string& path);

private:
    struct ResidueRecord;
    struct MoleculeRecord;
    struct PeriodicBond;
    struct ReadState;
    using ResidueIndex = std::unordered_map<std::string, ResidueRecord*>;

    // The archive, up to its last atom; false, with the message set, when it
    // is not an archive or holds no atom. Throws CStrException for a line
    // that does not read.
    bool ReadArchive(CArchive& ar, ReadState& state);
    void ReadCell(const std::string& line, ReadState& state);
    void ReadAtomLine(const std::string& line, ReadState& state);
    void StartResidue(const std::string& residueName, const std::string& residueNumber, ReadState& state);
    // Bonds as the connectivity file lists them; those across cell faces
    // wait in the state. Throws CStrException when the file does not fit.
    void ReadConnectivity(CFile& file, ReadState& state);
    void ReadConnectionLine(const std::string& line, size_t connectionColumn, MoleculeRecord& molecule,
                            ReadState& state);
    static ResidueRecord* FindResidue(const ResidueIndex& residues, std::string_view label);
    static Atom3d* FindAtom(const ResidueRecord& residue, std::string_view name);
    // The waiting bonds between the images of their atoms in the built
    // cell, each under every operator; an operator the cell lacks leaves the
    // bond out with a note.
    void BondAcrossFaces(ReadState& state, double tolerance);
    // A new periodic image of atom, or of one of its symmetry images, at
    // position; null when none lies a lattice translation away.
    static Atom* MakePeriodicImage(Atom3d& atom, const Point3d& position, Cell3d& cell,
                                   const Matrix3x3& cartToFrac, double tolerance);
};

} // namespace Orlun_MolecularDataModel
