#pragma once
// The crystal unit cell: a cell with three edge lengths (a, b, c, in
// angstroms), three angles (alpha between b and c, beta between a and c, gamma
// between a and b, in degrees), a layout of the cell vectors in Cartesian
// space, the settings of its build and a display record kept for older
// documents. Drawn as a box, repeated over the tiled cells, with optional axis
// labels.
//
// Every geometry change is checked first: a refused one changes nothing.

#include "core/Color.h"
#include "datamodel/crystal/Cell.h"
#include "datamodel/crystal/CellUtil.h"

#include <cstddef>
#include <iosfwd>
#include <unordered_map>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom3d;

class Cell3d : public Cell {
    DECLARE_MODEL_CLASS(Cell3d)
    friend class ClassFactory<Cell3d>;

public:
    // How a build packs, the same-position tolerance, bonding by proximity and
    // the number of cells along a, b and c.
    class BuildInfo {
    public:
        BuildInfo() = default;
        BuildInfo(SymBuildHint hint, double sameTolerance, bool proximityBonding, LatticeOffset tile);
        BuildInfo(const BuildInfo&) = default;
        BuildInfo& operator=(const BuildInfo&) = default;
        bool operator==(const BuildInfo& other) const;

        void SetSymMethod(SymBuildHint hint) { m_hint = hint; }
        SymBuildHint GetSymMethod() const { return m_hint; }
        void SetSameTol(double tol) { m_sameTol = tol; }
        double GetSameTol() const { return m_sameTol; }
        void SetProximityBonding(bool on) { m_proximityBonding = on; }
        bool GetProximityBonding() const { return m_proximityBonding; }
        void SetTile(const LatticeOffset& tile) { m_tile = tile; }
        LatticeOffset GetTile() const { return m_tile; }

        void Serialize(CArchive& ar);

    private:
        SymBuildHint m_hint = DefaultPacking;
        double m_sameTol = 0.05;
        bool m_proximityBonding = true;
        LatticeOffset m_tile{1, 1, 1};
    };

    // Display settings of older documents.
    class PerDisplay {
    public:
        PerDisplay() = default;
        PerDisplay(const PerDisplay&) = default;
        PerDisplay& operator=(const PerDisplay&) = default;
        virtual ~PerDisplay() = default;

        void SetTiling(const LatticeOffset& tiling) { m_tiling = tiling; }
        LatticeOffset GetTiling() const { return m_tiling; }
        void SetPackColor(const Color& color) { m_packColor = color; }
        Color GetPackColor() const { return m_packColor; }
        void SetBuildFlags(int flags) { m_buildFlags = flags; }
        int GetBuildFlags() const { return m_buildFlags; }

        // The colour as red, green and blue in an int (alpha cleared on
        // writing, taken whole on reading), the build flags, the tiling.
        virtual void Serialize(CArchive& ar);

    private:
        LatticeOffset m_tiling{1, 1, 1};
        Color m_packColor = Color::Magenta();
        int32_t m_buildFlags = 0;
    };

    // The most cells built and drawn along an axis.
    static constexpr int mostTiles = 9;

    // Defaults, under parent; the matrices stay zero until the first geometry
    // change, orientation change or load.
    explicit Cell3d(Object* parent);
    // The array arguments are (angles, lengths). Only when the geometry is
    // valid and the group is found does the cell take the group and go under
    // parent; otherwise it stays outside the tree with its defaults and group
    // P1, and the caller deletes it. Takes the symmetry in any case.
    Cell3d(Object* parent, double* const angles, double* const lengths, Symmetry* symmetry);
    Cell3d(Object* parent, double* const angles, double* const lengths, const char* const symbol,
           const char* const qualifier, int choice);
    Cell3d(Object* parent, double* const angles, double* const lengths, int number, const char* const qualifier,
           int choice);
    // From the cell vectors a, b, c.
    Cell3d(Object* parent, Point3d* const vectors, Symmetry* symmetry);
    Cell3d(Object* parent, Point3d* const vectors, int number, const char* const qualifier, int choice);
    // No parent; the group from the symbol with setting choice 1.
    Cell3d(double* const angles, double* const lengths, const char* const symbol);

    // 3.
    int GetDimensionality() const override;
    void Serialize(CArchive& ar) override;
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // "Length A", "Length B", "Length C", "Angle Alpha", "Angle Beta",
    // "Angle Gamma", "Space Group": read-only texts.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;
    // The box of the home cell and of every tiled cell, in lines or sticks,
    // and the axis labels when aux display bit 0 is set.
    void Display(DisplayList3D& list) override;
    void Print(std::ostream& os) const override;

    virtual PerDisplay GetPerDisplay() const;
    virtual void SetPerDisplay(PerDisplay& display);
    // Only 0 (the default, 18), 15 and 18 lay the vectors out; false for any
    // other value. A change recomputes the matrices; atoms stay.
    virtual bool SetOrientation(CellUtil::CellOrientation orientation);
    virtual CellUtil::CellOrientation GetOrientation(bool resolveDefault) const;
    // Lengths first, then angles.
    virtual bool SetGeometry(const float* lengths, const float* angles);
    virtual bool SetGeometry(const double* lengths, const double* angles);
    virtual bool SetGeometry(double a, double b, double c, double alpha, double beta, double gamma);
    // The rows of FracToCart.
    virtual void GetVectors(Point3d& a, Point3d& b, Point3d& c) const;
    virtual bool SetLengths(const float* lengths);
    virtual bool SetLengths(const double* lengths);
    virtual bool SetLengths(double a, double b, double c);
    virtual void GetLengths(double* lengths) const;
    virtual void GetLengths(float* a, float* b, float* c) const;
    virtual void GetLengths(double* a, double* b, double* c) const;
    virtual bool SetA(double a);
    virtual double GetA() const;
    virtual bool SetB(double b);
    virtual double GetB() const;
    virtual bool SetC(double c);
    virtual double GetC() const;
    virtual void GetAngles(float* alpha, float* beta, float* gamma) const;
    virtual void GetAngles(double* angles) const;
    virtual void GetAngles(double* alpha, double* beta, double* gamma) const;
    virtual bool SetAngles(const float* angles);
    virtual bool SetAngles(const double* angles);
    virtual bool SetAngles(double alpha, double beta, double gamma);
    virtual bool SetAlpha(double alpha);
    virtual double GetAlpha() const;
    virtual bool SetBeta(double beta);
    virtual double GetBeta() const;
    virtual bool SetGamma(double gamma);
    virtual double GetGamma() const;
    virtual bool GetFixFractional() const;
    virtual bool SetFixFractional(bool fix);
    // False unless every count is at least 0; used by the next build.
    // False for a negative count. More cells than mostTiles along an axis are
    // neither built nor drawn: the cell keeps (and reports) at most that many,
    // whichever way the settings come in.
    virtual bool SetTileSettings(LatticeOffset tile);
    virtual LatticeOffset GetTileSettings() const;
    virtual void GetTileSettings(LatticeOffset& tile) const;
    // The tile differs from (1, 1, 1).
    virtual bool IsTiled() const;
    // Rebuilds the images when the tolerance, the proximity flag or the cell
    // changed, else only re-displays them; false when nothing needed doing or
    // the cell holds no source atoms.
    virtual bool Build(BuildInfo settings);
    virtual BuildInfo GetBuildInfo() const;
    // Stores the settings and redoes clipping, packing and tiling over the
    // images already built; true.
    virtual bool BuildDisplay(BuildInfo settings);
    // Sets the network hint to 7.
    virtual void Perceive();

    void GetGeometry(double* lengths, double* angles) const;
    void GetGeometry(Point3d& lengths, Point3d& angles) const;
    // At least 2 operators and an atom in the cell.
    bool IsSpecialPositionPossible() const;
    // Loads the group by number or symbol and setting text; marks the cell
    // dirty. False, the symmetry unchanged, when the table has no such group.
    bool AttachSpaceGroup(std::string group, const std::string& setting);
    // Removes every image and shows every source atom; true when any image
    // went.
    bool Unbuild();
    // Rebonds every image like the atom it images.
    void ConstructBonds();
    // The mean fractional position of the atoms, Cartesian when asked.
    Point3d GetCentroid(const std::vector<AtomData>& atoms, bool cartesian) const;

    // Whether the six parameters make a cell: every length at least
    // single-precision epsilon, the angle triple by CheckAngles.
    static bool CheckGeometry(const double* lengths, const double* angles);
    // Each pair sum exceeds the third angle by epsilon, the sum is below 360,
    // and the cell they span has a volume (at least 1e-9 of a x b x c).
    static bool CheckAngles(double alpha, double beta, double gamma);

protected:
    // Lengths 10, angles 90, group P1, in no tree.
    Cell3d();
    // The fields and build settings; not the display record, not the
    // fix-fractional flag.
    Cell3d(const Cell3d& other);

    virtual void CopyStaticData(const Cell3d& other);
    // 0.01 of the shortest length.
    virtual void CalcStickRadius();
    // Stores a value of at least epsilon in field, recomputes the matrices and
    // marks the cell dirty.
    bool SetSingleGeometryParam(double value, double* field);

private:
    // Takes the geometry and the symmetry and goes under parent when both are
    // good; else discards the symmetry.
    void Initialize(Object* parent, const double* angles, const double* lengths, Symmetry* symmetry);
    void Initialize(Object* parent, const Point3d* vectors, Symmetry* symmetry);
    // Stores checked values, recomputes the matrices, marks the cell dirty.
    void StoreGeometry(const double* lengths, const double* angles);
    void MakeTransforms();
    // After a read of either form: stored values that the setters refuse fail
    // the read.
    void FinishLoad(CArchive& ar);
    void DisplayGeometry(DisplayList3D& list, const LatticeOffset& cell, const Color& color);
    void DisplayGeometryInLines(DisplayList3D& list, const LatticeOffset& cell, const Color& color);
    void DisplayLabels(DisplayList3D& list);

    // Build steps, over the working list; each answers whether it changed
    // anything.
    bool DoTranslationalOverSpecified(std::vector<AtomData>& atoms);
    bool DoSymmetry(std::vector<AtomData>& atoms);
    bool DoSymmetryBonds(std::vector<AtomData>& atoms);
    bool DoProximityBonds(std::vector<AtomData>& atoms);
    bool Pack(std::vector<AtomData>& atoms);
    bool PackDefault(std::vector<AtomData>& atoms);
    bool Tile(std::vector<AtomData>& atoms);
    // The source atoms, then (withImages) the symmetry images behind them.
    void FillBuildList(std::vector<AtomData>& atoms, bool withImages) const;
    // The tolerance in the range the commands offer.
    double UsableSameTol() const;
    // The largest change of a fractional coordinate over a Cartesian distance.
    double FractionalReach(double distance) const;
    // The settings with each tile count within 0..mostTiles.
    static BuildInfo WithUsableTile(BuildInfo settings);

    // Image makers: the existing image, or a new one. The periodic image of a
    // periodic image is taken from its base; a zero offset gives the base.
    // made, when given, tells whether the image is new.
    Atom* DeriveSymmetryAtom(Atom3d* atom, int op, Point3d& cartesian);
    Atom* DerivePeriodicAtom(Atom* atom, LatticeOffset offset, bool* made = nullptr);
    Atom* DerivePeriodicAtom(Atom* atom, LatticeOffset offset, Point3d& fractional, bool* made = nullptr);
    // The image shown and bonded to the images of the atom's neighbours at the
    // same offset (new neighbour images clipped).
    Atom* DerivePeriodicBondedAtom(Atom* atom, LatticeOffset offset, Point3d& fractional);

    static int NextPrime(int a);
    static bool IsPrime(int x);

    // The periodic images by base and offset while a build runs: a tiled
    // atom has hundreds, too many to search one by one.
    struct ImageKey {
        const Atom* base;
        int offset[3];
        bool operator==(const ImageKey& other) const;
    };
    struct ImageKeyHash {
        size_t operator()(const ImageKey& key) const;
    };
    void IndexPeriodicImages();

    double m_lengths[3] = {10.0, 10.0, 10.0};
    double m_angles[3] = {90.0, 90.0, 90.0};
    PerDisplay m_perDisplay;
    BuildInfo m_buildInfo;
    bool m_fixFractional = false;
    std::unordered_map<ImageKey, Atom*, ImageKeyHash> m_periodicImages;
};

} // namespace Orlun_MolecularDataModel
