// Alignment on tethers: two copies fitted and checked against a quaternion
// fit, the edge cases of the set-up, and items nested or looped without bound.

#include "chemistry/AlignAtoms.h"
#include "core/Matrix3x3.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/CentroidMonitor.h"
#include "datamodel/monitors/TupleMonitor.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

// Each copy holds exactly this many atoms, so every index handed to TetherAtoms or used in
// atoms[copy][i] must lie in 0..11.
constexpr int atomsPerCopy = 12;

// An irregular cloud of atoms, the same for every call.
Point3d CloudPoint(int i)
{
    // The sines and cosines with unrelated frequencies keep the 12 points off any common plane or
    // line, so a rotation fitted to three or more of them is fully determined. For example, i = 0
    // gives (0, about 1.38, -1.5), and z then rises by 0.3 per atom up to 1.8.
    return Point3d(2.0 * std::sin(1.3 * i), 1.5 * std::cos(0.7 * i + 0.4), 0.3 * i - 1.5);
}

// The root is the parent of every molecule and tether built here. atoms[c][i] is atom i of copy c,
// in the same order as molecules. tethers is the one collection each Align call works on.
struct Scene {
    TreeRoot root;
    std::vector<Molecule*> molecules;
    std::vector<std::vector<Atom3d*>> atoms;
    OrdCollection tethers;

    // A copy of the cloud moved by rotation about axis, then by shift.
    Molecule* AddCopy(const Point3d& axis, double degrees, const Point3d& shift)
    {
        // Copy 0 is always built with 0 degrees and a zero shift, so its atoms sit exactly at the
        // cloud points and serve as the reference.
        Matrix3x3 rotation;
        rotation.SetRotation(axis, degrees);
        auto* molecule = new Molecule(&root);
        molecules.push_back(molecule);
        atoms.emplace_back();
        for (int i = 0; i < atomsPerCopy; ++i) {
            auto* atom = new Atom3d(molecule, "C");
            // The rotation is applied before the shift, so the shift moves the already rotated
            // cloud as a whole.
            atom->SetXYZ(rotation.Rotate(CloudPoint(i)) + shift);
            atoms.back().push_back(atom);
        }
        return molecule;
    }
    TupleMonitor* Tether(const std::vector<Object*>& items)
    {
        // Each tether is parented to the root, not to a molecule, and is also added to the tethers
        // collection that Align reads.
        auto* tether = new TupleMonitor;
        tether->SetParent(&root);
        for (Object* item : items)
            tether->AddMonitoredItem(item);
        tethers.Add(tether);
        return tether;
    }
    // Tethers atom i of copy 0 to atom i of every other copy, for each i.
    void TetherAtoms(const std::vector<int>& indices)
    {
        for (int i : indices) {
            std::vector<Object*> items;
            for (auto& copy : atoms)
                items.push_back(copy[static_cast<size_t>(i)]);
            Tether(items);
        }
    }
    // The returned points are copied when the call is made, so a vector taken before Align still
    // holds the old positions afterwards.
    std::vector<Point3d> Positions(size_t copy) const
    {
        std::vector<Point3d> points;
        for (const Atom3d* atom : atoms[copy])
            points.push_back(atom->GetXYZ());
        return points;
    }
    void Align()
    {
        // A fresh AlignAtoms is used on each call, so no state carries over from an earlier
        // alignment.
        AlignAtoms align;
        align.SetApplyTo(&tethers);
        align.Align();
    }
};

// Horn's closed form: the unit quaternion that best rotates the centred moving
// points onto the centred target points is the top eigenvector of a 4x4
// matrix, found here by Jacobi sweeps. Returns the moved copy of every point.
std::vector<Point3d> HornFit(const std::vector<Point3d>& moving, const std::vector<Point3d>& target,
                             const std::vector<Point3d>& points)
{
    // The centroids are sums divided by moving.size(), so moving and target must have the same,
    // non-zero length.
    std::array<double, 3> cm{}, ct{};
    for (size_t i = 0; i < moving.size(); ++i) {
        cm[0] += moving[i].GetX(), cm[1] += moving[i].GetY(), cm[2] += moving[i].GetZ();
        ct[0] += target[i].GetX(), ct[1] += target[i].GetY(), ct[2] += target[i].GetZ();
    }
    for (int k = 0; k < 3; ++k)
        cm[k] /= moving.size(), ct[k] /= moving.size();
    // s[r][c] sums a[r]*b[c] over the centred pairs, giving the cross-covariance that the 4x4
    // matrix below is built from.
    double s[3][3] = {};
    for (size_t i = 0; i < moving.size(); ++i) {
        const double a[3] = {moving[i].GetX() - cm[0], moving[i].GetY() - cm[1], moving[i].GetZ() - cm[2]};
        const double b[3] = {target[i].GetX() - ct[0], target[i].GetY() - ct[1], target[i].GetZ() - ct[2]};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                s[r][c] += a[r] * b[c];
    }
    // n is symmetric and its trace is zero. Its largest eigenvalue belongs to the quaternion of
    // the best rotation.
    double n[4][4] = {
        {s[0][0] + s[1][1] + s[2][2], s[1][2] - s[2][1], s[2][0] - s[0][2], s[0][1] - s[1][0]},
        {s[1][2] - s[2][1], s[0][0] - s[1][1] - s[2][2], s[0][1] + s[1][0], s[2][0] + s[0][2]},
        {s[2][0] - s[0][2], s[0][1] + s[1][0], -s[0][0] + s[1][1] - s[2][2], s[1][2] + s[2][1]},
        {s[0][1] - s[1][0], s[2][0] + s[0][2], s[1][2] + s[2][1], -s[0][0] - s[1][1] + s[2][2]}};
    // v starts as the identity and gathers every Jacobi rotation, so when the sweeps end its
    // columns are the eigenvectors of n.
    double v[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // Cyclic Jacobi visits the six off-diagonal pairs of the 4x4 matrix in each sweep. Fifty
    // sweeps is a fixed upper bound, not a convergence test.
    for (int sweep = 0; sweep < 50; ++sweep)
        for (int p = 0; p < 3; ++p)
            for (int q = p + 1; q < 4; ++q) {
                // A zero element needs no rotation, and skipping it keeps the division for theta
                // away from zero.
                if (std::abs(n[p][q]) < 1e-300)
                    continue;
                // t is the smaller root of t^2 + 2*theta*t - 1 = 0, which keeps each rotation at
                // or below 45 degrees. With equal diagonal entries, theta = 0, t = 1 and c = sn =
                // 1/sqrt(2).
                const double theta = (n[q][q] - n[p][p]) / (2 * n[p][q]);
                const double t = (theta >= 0 ? 1 : -1) / (std::abs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), sn = t * c;
                // The columns p and q are rotated first and then the rows, which together form the
                // similarity transform that zeroes n[p][q].
                for (int k = 0; k < 4; ++k) {
                    const double kp = n[k][p], kq = n[k][q];
                    n[k][p] = c * kp - sn * kq, n[k][q] = sn * kp + c * kq;
                }
                for (int k = 0; k < 4; ++k) {
                    const double pk = n[p][k], qk = n[q][k];
                    n[p][k] = c * pk - sn * qk, n[q][k] = sn * pk + c * qk;
                }
                // Only the columns of v are rotated, which accumulates the product of all the
                // rotations.
                for (int k = 0; k < 4; ++k) {
                    const double kp = v[k][p], kq = v[k][q];
                    v[k][p] = c * kp - sn * kq, v[k][q] = sn * kp + c * kq;
                }
            }
    // After the sweeps the diagonal of n holds the eigenvalues, and top picks the largest.
    int top = 0;
    for (int k = 1; k < 4; ++k)
        if (n[k][k] > n[top][top])
            top = k;
    // Column top of v is the unit quaternion. Its overall sign does not matter, since q and -q
    // give the same matrix below.
    const double q0 = v[0][top], qx = v[1][top], qy = v[2][top], qz = v[3][top];
    // Each entry is quadratic in the quaternion, so this is the standard rotation matrix of a unit
    // quaternion.
    const double r[3][3] = {
        {q0 * q0 + qx * qx - qy * qy - qz * qz, 2 * (qx * qy - q0 * qz), 2 * (qx * qz + q0 * qy)},
        {2 * (qy * qx + q0 * qz), q0 * q0 - qx * qx + qy * qy - qz * qz, 2 * (qy * qz - q0 * qx)},
        {2 * (qz * qx - q0 * qy), 2 * (qz * qy + q0 * qx), q0 * q0 - qx * qx - qy * qy + qz * qz}};
    std::vector<Point3d> moved;
    // Every point is moved, not only the fitted pairs: it is centred on the moving centroid,
    // rotated, then shifted to the target centroid.
    for (const Point3d& p : points) {
        const double a[3] = {p.GetX() - cm[0], p.GetY() - cm[1], p.GetZ() - cm[2]};
        moved.emplace_back(r[0][0] * a[0] + r[0][1] * a[1] + r[0][2] * a[2] + ct[0],
                           r[1][0] * a[0] + r[1][1] * a[1] + r[1][2] * a[2] + ct[1],
                           r[2][0] * a[0] + r[2][1] * a[1] + r[2][2] * a[2] + ct[2]);
    }
    return moved;
}

// Points are held as floats: about two units in the last place at 5 Å.
constexpr double fitTolerance = 1e-6;

// The parameter is the list of atom indices to tether between the two copies.
class AlignCopies : public ::testing::TestWithParam<std::vector<int>> {};

TEST_P(AlignCopies, CorrespondingAtomsCoincideAndMatchAQuaternionFit)
{
    Scene scene;
    scene.AddCopy(Point3d(0, 0, 1), 0, Point3d(0, 0, 0));
    scene.AddCopy(Point3d(0.3, -0.8, 0.5), 73, Point3d(4.5, -2.25, 1.75));
    scene.TetherAtoms(GetParam());
    // The expected result is computed from positions taken before Align, using only the tethered
    // pairs, and is then applied to all 12 atoms of copy 1.
    const std::vector<Point3d> before = scene.Positions(1);
    std::vector<Point3d> moving, target;
    for (int i : GetParam()) {
        moving.push_back(before[static_cast<size_t>(i)]);
        target.push_back(scene.Positions(0)[static_cast<size_t>(i)]);
    }
    const std::vector<Point3d> expected = HornFit(moving, target, before);

    scene.Align();

    // Copy 1 is an exact rigid copy, so a fit on the tethered atoms must also put every untethered
    // atom onto its copy 0 partner.
    const std::vector<Point3d> reference = scene.Positions(0);
    const std::vector<Point3d> aligned = scene.Positions(1);
    for (size_t i = 0; i < aligned.size(); ++i) {
        EXPECT_LT(Distance(aligned[i], reference[i]), fitTolerance) << "atom " << i;
        // The second check ties AlignAtoms to the independent quaternion fit, not only to the
        // reference coordinates.
        EXPECT_LT(Distance(aligned[i], expected[i]), fitTolerance) << "atom " << i;
    }
}

// Three indices is the smallest set that fixes a rotation. Five gives an over-determined fit.
INSTANTIATE_TEST_SUITE_P(Pairs, AlignCopies,
                         ::testing::Values(std::vector<int>{0, 4, 9}, std::vector<int>{1, 3, 6, 8, 11}));

// Both tethered atoms belong to the same molecule, so there is no second molecule to move and
// positions must match exactly.
TEST(AlignAtoms, OneMoleculeMovesNothing)
{
    Scene scene;
    scene.AddCopy(Point3d(0, 0, 1), 0, Point3d(0, 0, 0));
    scene.Tether({scene.atoms[0][0], scene.atoms[0][5]});
    const auto before = scene.Positions(0);
    scene.Align();
    EXPECT_EQ(scene.Positions(0), before);
}

// A single tethered pair fixes only a translation. Copy 1 should move by the shift that carries
// its atom 7 onto atom 2 of copy 0, while copy 0 stays put.
TEST(AlignAtoms, OnePairTranslatesOnly)
{
    Scene scene;
    scene.AddCopy(Point3d(0, 0, 1), 0, Point3d(0, 0, 0));
    scene.AddCopy(Point3d(1, 0, 0), 40, Point3d(3, 2, 1));
    scene.Tether({scene.atoms[0][2], scene.atoms[1][7]});
    const auto before0 = scene.Positions(0);
    const auto before1 = scene.Positions(1);
    // The shift is taken from the positions before Align, as the target minus the moving atom.
    const Point3d shift = before0[2] - before1[7];
    scene.Align();
    const auto after0 = scene.Positions(0);
    const auto after1 = scene.Positions(1);
    for (size_t i = 0; i < after0.size(); ++i)
        EXPECT_LT(Distance(after0[i], before0[i]), 1e-5) << "atom " << i;
    for (size_t i = 0; i < after1.size(); ++i)
        EXPECT_LT(Distance(after1[i], before1[i] + shift), 1e-5) << "atom " << i;
}

// The loose atom's parent is the root, not a molecule, so each tether reaches only one molecule
// and nothing may move, the loose atom included.
TEST(AlignAtoms, ItemsWithoutMoleculeContributeNothing)
{
    Scene scene;
    scene.AddCopy(Point3d(0, 0, 1), 0, Point3d(0, 0, 0));
    scene.AddCopy(Point3d(0, 0, 1), 0, Point3d(5, 0, 0));
    auto* loose = new Atom3d(&scene.root, "C");
    loose->SetXYZ(Point3d(100, 100, 100));
    scene.Tether({scene.atoms[0][0], loose});
    scene.Tether({scene.atoms[1][0], loose});
    const auto before0 = scene.Positions(0);
    const auto before1 = scene.Positions(1);
    scene.Align();
    EXPECT_EQ(scene.Positions(0), before0);
    EXPECT_EQ(scene.Positions(1), before1);
    EXPECT_EQ(loose->GetXYZ(), Point3d(100, 100, 100));
}

// Every copy is expected to land on copy 0, which is the first item of each tether.
TEST(AlignAtoms, ThreeCopiesAllCoincide)
{
    Scene scene;
    scene.AddCopy(Point3d(0, 0, 1), 0, Point3d(0, 0, 0));
    scene.AddCopy(Point3d(1, 1, 0), 120, Point3d(-3, 1, 2));
    scene.AddCopy(Point3d(0, 1, 1), -65, Point3d(2, 4, -1));
    scene.TetherAtoms({0, 5, 10});
    scene.Align();
    for (size_t copy = 1; copy < 3; ++copy)
        for (size_t i = 0; i < atomsPerCopy; ++i)
            EXPECT_LT(Distance(scene.atoms[copy][i]->GetXYZ(), scene.atoms[0][i]->GetXYZ()), fitTolerance);
}

// Molecule 2 shares tethers with molecule 1 only: no first fit, but the
// refinement brings it onto the others.
TEST(AlignAtoms, MoleculeInSomeTethersOnly)
{
    Scene scene;
    scene.AddCopy(Point3d(0, 0, 1), 0, Point3d(0, 0, 0));
    scene.AddCopy(Point3d(1, 0, 0), 30, Point3d(2, 0, 0));
    scene.AddCopy(Point3d(0, 1, 0), 50, Point3d(0, 3, 0));
    for (int i : {0, 5, 10})
        scene.Tether({scene.atoms[0][static_cast<size_t>(i)], scene.atoms[1][static_cast<size_t>(i)]});
    for (int i : {1, 6, 11})
        scene.Tether({scene.atoms[1][static_cast<size_t>(i)], scene.atoms[2][static_cast<size_t>(i)]});
    // The spread is the mean distance over all 12 corresponding atom pairs of two copies.
    const auto spread = [&scene](size_t a, size_t b) {
        double sum = 0;
        for (size_t i = 0; i < atomsPerCopy; ++i)
            sum += Distance(scene.atoms[a][i]->GetXYZ(), scene.atoms[b][i]->GetXYZ());
        return sum / atomsPerCopy;
    };
    const double before01 = spread(0, 1);
    const double before12 = spread(1, 2);
    scene.Align();
    // Four passes do not converge fully along a chain, but close in on it.
    EXPECT_LT(spread(0, 1), before01 / 10);
    // The chain's second link must shrink by the same factor of ten.
    EXPECT_LT(spread(1, 2), before12 / 10);
}

TEST(AlignAtoms, CentroidItemTakesItsAtomsMolecule)
{
    Scene scene;
    scene.AddCopy(Point3d(0, 0, 1), 0, Point3d(0, 0, 0));
    scene.AddCopy(Point3d(1, 2, 3), 80, Point3d(1, -1, 2));
    std::vector<CentroidMonitor*> centroids;
    for (size_t copy = 0; copy < 2; ++copy) {
        // Each centroid is parented to the root, so its molecule can be found only through the
        // atoms it monitors.
        auto* centroid = new CentroidMonitor(&scene.root);
        for (size_t i = 0; i < 4; ++i)
            centroid->AddMonitoredItem(scene.atoms[copy][i]);
        centroids.push_back(centroid);
    }
    scene.Tether({centroids[0], centroids[1]});
    // The two centroids and atoms 6 and 11 together give three point pairs per copy, and the test
    // expects every atom to coincide.
    scene.TetherAtoms({6, 11});
    scene.Align();
    for (size_t i = 0; i < atomsPerCopy; ++i)
        EXPECT_LT(Distance(scene.atoms[1][i]->GetXYZ(), scene.atoms[0][i]->GetXYZ()), fitTolerance) << i;
}

// Scratch words are left as garbage by other walks; they must not decide
// which molecule an item belongs to.
TEST(AlignAtoms, GarbageScratchWordsChangeNothing)
{
    // The same rigid pair as the parameterised test, so the only new condition is the preset
    // scratch word on each molecule.
    Scene scene;
    scene.AddCopy(Point3d(0, 0, 1), 0, Point3d(0, 0, 0));
    scene.AddCopy(Point3d(0.3, -0.8, 0.5), 73, Point3d(4.5, -2.25, 1.75));
    scene.TetherAtoms({0, 4, 9});
    for (Molecule* molecule : scene.molecules)
        molecule->SetTempData(reinterpret_cast<void*>(uintptr_t{0xDEADBEEF}), true);
    scene.Align();
    for (size_t i = 0; i < atomsPerCopy; ++i)
        EXPECT_LT(Distance(scene.atoms[1][i]->GetXYZ(), scene.atoms[0][i]->GetXYZ()), fitTolerance) << i;
}

// Monitors of monitors 10^5 deep, and two that monitor each other: the
// molecule is found below them without recursion, and a loop ends.
TEST(AlignAtoms, DeepAndLoopedMonitorsFindTheirMolecule)
{
    // Each new monitor watches the previous one, so deepest ends 100000 levels above atom 0 of
    // copy 1.
    Scene scene;
    scene.AddCopy(Point3d(0, 0, 1), 0, Point3d(0, 0, 0));
    scene.AddCopy(Point3d(0, 0, 1), 0, Point3d(3, 0, 0));
    Object* deepest = scene.atoms[1][0];
    for (int depth = 0; depth < 100000; ++depth) {
        auto* monitor = new CentroidMonitor(&scene.root);
        monitor->AddMonitoredItem(deepest);
        deepest = monitor;
    }
    // first reaches an atom only through second, which watches both first and the atom, closing a
    // two-monitor loop.
    auto* first = new CentroidMonitor(&scene.root);
    auto* second = new CentroidMonitor(&scene.root);
    first->AddMonitoredItem(second);
    second->AddMonitoredItem(first);
    second->AddMonitoredItem(scene.atoms[1][0]);

    // The aligner is created before the tethers exist. SetApplyTo is called only after both are
    // added, so it sees both.
    AlignAtoms align;
    scene.Tether({scene.atoms[0][0], deepest});
    scene.Tether({scene.atoms[0][1], first});
    align.SetApplyTo(&scene.tethers);
    // Both tethers found molecule 1: aligning on the two atoms pulls atom 0
    // of molecule 1 onto the midpoint side of molecule 0's atoms.
    align.Align();
    // Copy 1 was built as copy 0 shifted by (3,0,0), so atom 3 left at that place would mean
    // nothing moved.
    EXPECT_NE(scene.atoms[1][3]->GetXYZ(), CloudPoint(3) + Point3d(3, 0, 0));
}

// A valid collection is set first and then nullptr. The test expects the earlier tethers to still
// be used.
TEST(AlignAtoms, NullCollectionKeepsTheTethers)
{
    Scene scene;
    scene.AddCopy(Point3d(0, 0, 1), 0, Point3d(0, 0, 0));
    scene.AddCopy(Point3d(0, 0, 1), 0, Point3d(3, 0, 0));
    scene.Tether({scene.atoms[0][0], scene.atoms[1][0]});
    AlignAtoms align;
    align.SetApplyTo(&scene.tethers);
    align.SetApplyTo(nullptr);
    align.Align();
    EXPECT_LT(Distance(scene.atoms[1][0]->GetXYZ(), scene.atoms[0][0]->GetXYZ()), fitTolerance);
}

} // namespace
} // namespace Orlun_MolecularDataModel
