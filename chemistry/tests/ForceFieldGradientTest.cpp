// The forces of real molecules (3-D records with hydrogens, charges set,
// positions jittered, some atoms fixed) against central differences of the
// energy, one term kind at a time, with non-bonded pairs in the switching
// range and moved past the cut-off; and the energies and forces of a rigid
// motion far from the origin.

#include "ForceFieldTestSupport.h"

#include "core/Random.h"
#include "datamodel/objects/OrdCollection.h"
#include "tests/support/V2000Reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace ForceFieldTest;

// Records of the test files: every record of the small files, and an egfr
// record with a nitrile (a torsion through a straight carbon).
std::vector<V2000Reader::Record> TestRecords(Object& root)
{
    std::vector<V2000Reader::Record> records;
    for (const char* file : {"/cdk2.sdf", "/CID_6830.sdf", "/01W_ideal.sdf"}) {
        const std::vector<V2000Reader::Record> read =
            V2000Reader::ReadFile(std::string(ZYL_TEST_DATA_DIR) + file, root);
        records.insert(records.end(), read.begin(), read.end());
    }
    std::ifstream egfr(ZYL_TEST_DATA_DIR "/egfr.sdf");
    V2000Reader::Record record;
    for (int i = 0; i <= 7; ++i)
        V2000Reader::ReadRecord(egfr, root, record);
    EXPECT_EQ(record.name, "ZINC03815304");
    records.push_back(record);
    return records;
}

// Charges between -0.4 and 0.4 on every atom.
void SetCharges(const V2000Reader::Record& record, UniformRandomSequence& charge)
{
    for (Atom3d* atom : record.atoms)
        atom->SetCharge(charge());
}

// Moves every working position by up to 0.03 A in each coordinate: off any
// symmetry of the file, while a nitrile stays straight enough that the
// torsions through it hold a normal at its least length.
void Jitter(OpenClean& clean, UniformRandomSequence& offset)
{
    for (Vector3d& p : clean.m_positions)
        p += Vector3d(offset(), offset(), offset());
}

enum Kind { BondKind, AngleKind, TorsionKind, NonbondKind };

void SetOnly(OpenClean& clean, Kind kind)
{
    clean.SetDoBondEnergy(kind == BondKind);
    clean.SetDoAngleEnergy(kind == AngleKind);
    clean.SetDoTorsionEnergy(kind == TorsionKind);
    clean.SetDoNonbondEnergy(kind == NonbondKind);
}

// Every force component against the central difference of the energy, with
// the pair list held; returns the largest error relative to max(|F|, 1).
double WorstForceError(OpenClean& clean)
{
    clean.Evaluate(1);
    const std::vector<Vector3d> forces = clean.m_forces;
    double worst = 0.0;
    for (size_t i = 0; i < clean.m_positions.size(); ++i) {
        for (double Vector3d::*axis : {&Vector3d::x, &Vector3d::y, &Vector3d::z}) {
            const double difference = clean.DifferenceForce(i, axis);
            worst = std::max(worst, std::fabs(forces[i].*axis - difference) / std::max(std::fabs(difference), 1.0));
        }
    }
    return worst;
}

// The pairs of the list whose atoms lie between low and high apart.
int PairsBetween(const OpenClean& clean, double low, double high)
{
    int count = 0;
    for (size_t k = 0; k < clean.m_pairFirst.size(); ++k) {
        const double r = (clean.m_positions[static_cast<size_t>(clean.m_pairFirst[k])] -
                          clean.m_positions[static_cast<size_t>(clean.m_pairSecond[k])])
                             .Length();
        count += r > low && r < high ? 1 : 0;
    }
    return count;
}

// The torsions with a plane normal shorter than 0.1 A (held at 0.1).
int TorsionsThroughStraightChains(const OpenClean& clean)
{
    int count = 0;
    for (const TorsionTerm& term : clean.m_torsionTerms) {
        const Vector3d& p1 = clean.m_positions[static_cast<size_t>(term.GetId1())];
        const Vector3d& p2 = clean.m_positions[static_cast<size_t>(term.GetId2())];
        const Vector3d& p3 = clean.m_positions[static_cast<size_t>(term.GetId3())];
        const Vector3d& p4 = clean.m_positions[static_cast<size_t>(term.GetId4())];
        const bool straight =
            Cross(p1 - p2, p2 - p3).Length() < 0.1 || Cross(p4 - p3, p2 - p3).Length() < 0.1;
        count += straight ? 1 : 0;
    }
    return count;
}

TEST(ForceFieldGradient, ForcesAreTheNegativeGradientOfTheEnergy)
{
    Object root;
    const std::vector<V2000Reader::Record> records = TestRecords(root);
    RandomInteger generator(2024);
    UniformRandomSequence charge(generator, -0.4, 0.4);
    UniformRandomSequence offset(generator, -0.03, 0.03);
    int switching = 0;
    int beyond = 0;
    int straight = 0;
    for (const V2000Reader::Record& record : records) {
        SCOPED_TRACE(record.name);
        SetCharges(record, charge);
        OrdCollection move;
        move.Add(record.molecule);
        OrdCollection fixed;
        for (size_t i = 0; i < record.atoms.size(); i += 4)
            fixed.Add(record.atoms[i]);
        OpenClean clean;
        clean.SetApplyTo(&move, &fixed);
        Jitter(clean, offset);
        clean.Evaluate(0);
        switching += PairsBetween(clean, 5.0, 6.0);
        straight += TorsionsThroughStraightChains(clean);
        for (const Kind kind : {BondKind, AngleKind, TorsionKind, NonbondKind}) {
            SCOPED_TRACE(kind);
            SetOnly(clean, kind);
            EXPECT_LT(WorstForceError(clean), 1e-5);
        }
        // Stretched by 12% about the first atom with the pairs held: pairs
        // of the switching range end past the cut-off.
        const Vector3d centre = clean.m_positions[0];
        for (Vector3d& p : clean.m_positions)
            p = centre + 1.12 * (p - centre);
        beyond += PairsBetween(clean, 6.0, 1e9);
        for (const Kind kind : {BondKind, AngleKind, TorsionKind, NonbondKind}) {
            SCOPED_TRACE(kind);
            SetOnly(clean, kind);
            EXPECT_LT(WorstForceError(clean), 1e-5);
        }
    }
    EXPECT_GT(switching, 100);
    EXPECT_GT(beyond, 100);
    EXPECT_GT(straight, 0);
}

// A random rotation (a random unit quaternion) of p.
struct Rotation {
    double w, x, y, z;

    Vector3d operator()(const Vector3d& p) const
    {
        const Vector3d axis(x, y, z);
        const Vector3d t = 2.0 * Cross(axis, p);
        return p + w * t + Cross(axis, t);
    }
};

Rotation RandomRotation(UniformRandomSequence& draw)
{
    double w = 0, x = 0, y = 0, z = 0, norm = 0;
    do {
        w = draw();
        x = draw();
        y = draw();
        z = draw();
        norm = std::sqrt(w * w + x * x + y * y + z * z);
    } while (norm < 0.1 || norm > 1.0);
    return {w / norm, x / norm, y / norm, z / norm};
}

TEST(ForceFieldGradient, RigidMotionChangesNoEnergyAndLeavesNoNetForceOrTorque)
{
    Object root;
    std::vector<V2000Reader::Record> records = TestRecords(root);
    // Six ligands of cdk2 side by side, and the other records.
    records.erase(records.begin() + 6, records.begin() + 47);
    RandomInteger generator(77);
    UniformRandomSequence charge(generator, -0.4, 0.4);
    UniformRandomSequence offset(generator, -0.03, 0.03);
    UniformRandomSequence draw(generator, -1.0, 1.0);
    OrdCollection move;
    for (size_t r = 0; r < records.size(); ++r) {
        SetCharges(records[r], charge);
        for (Atom3d* atom : records[r].atoms)
            atom->SetXYZ(atom->GetXYZ() + Point3d(5.0 * r, 0, 0));
        move.Add(records[r].molecule);
    }
    OpenClean clean;
    clean.SetApplyTo(&move, nullptr);
    Jitter(clean, offset);
    clean.Evaluate(0);
    const CleanEnergy before = clean.GetEnergy();
    ASSERT_EQ(before.GetNumMolecules(), static_cast<int>(records.size()));

    const Rotation rotate = RandomRotation(draw);
    const Vector3d shift(3000, 0, -4000);
    for (Vector3d& p : clean.m_positions)
        p = rotate(p) + shift;
    clean.Evaluate(0);
    const CleanEnergy& after = clean.GetEnergy();
    const auto expectSame = [](double a, double b) { EXPECT_NEAR(a, b, 1e-9 * std::max(std::fabs(a), 1e-3)); };
    for (int m = 0; m < before.GetNumMolecules(); ++m) {
        SCOPED_TRACE(m);
        expectSame(after.GetBondEnergy(m), before.GetBondEnergy(m));
        expectSame(after.GetAngleEnergy(m), before.GetAngleEnergy(m));
        expectSame(after.GetTorsionEnergy(m), before.GetTorsionEnergy(m));
        expectSame(after.GetVDWEnergy(m), before.GetVDWEnergy(m));
        expectSame(after.GetElectrostaticEnergy(m), before.GetElectrostaticEnergy(m));
    }

    Vector3d net;
    Vector3d torque;
    double scale = 0.0;
    for (size_t i = 0; i < clean.m_positions.size(); ++i) {
        const Vector3d arm = clean.m_positions[i] - shift;
        net += clean.m_forces[i];
        torque += Cross(arm, clean.m_forces[i]);
        scale += clean.m_forces[i].Length() * std::max(arm.Length(), 1.0);
    }
    EXPECT_LT(net.Length(), 1e-9 * scale);
    EXPECT_LT(torque.Length(), 1e-9 * scale);
}

} // namespace
} // namespace Orlun_MolecularDataModel
