// The energy record: slots per molecule, totals, and indices outside the
// record; the profiling timers.

#include "chemistry/CleanEnergy.h"
#include "chemistry/CleanTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace Orlun_MolecularDataModel {
namespace {

TEST(CleanEnergy, BooksPerMoleculeAndTotals)
{
    CleanEnergy energy;
    energy.SetNumMolecules(2);
    energy.AddBondEnergy(0, 1.5);
    energy.AddVDWEnergy(1, -0.25);
    energy.AddAngleEnergy(1, 0.5);
    EXPECT_DOUBLE_EQ(energy.GetTotalEnergy(0), 1.5);
    EXPECT_DOUBLE_EQ(energy.GetTotalEnergy(1), 0.25);
    EXPECT_DOUBLE_EQ(energy.GetTotalEnergy(), 1.75);
    EXPECT_DOUBLE_EQ(energy.GetVDWEnergy(), -0.25);

    energy.AddTorsionEnergy(0, 2.0);
    energy.AddElectrostaticEnergy(1, -1.0);
    energy.AddBondEnergy(0, 0.25);
    EXPECT_DOUBLE_EQ(energy.GetTotalEnergy(0), 3.75);
    EXPECT_DOUBLE_EQ(energy.GetTotalEnergy(1), -0.75);
    EXPECT_DOUBLE_EQ(energy.GetTotalEnergy(), 3.0);
    // Per-kind totals sum across molecules: bond energy is 1.5 + 0.25 on molecule 0 and nothing on
    // molecule 1.
    EXPECT_DOUBLE_EQ(energy.GetBondEnergy(), 1.75);
    EXPECT_DOUBLE_EQ(energy.GetAngleEnergy(), 0.5);
    EXPECT_DOUBLE_EQ(energy.GetTorsionEnergy(), 2.0);
    EXPECT_DOUBLE_EQ(energy.GetElectrostaticEnergy(), -1.0);
    EXPECT_DOUBLE_EQ(energy.GetBondEnergy(1), 0.0);
    EXPECT_DOUBLE_EQ(energy.GetElectrostaticEnergy(1), -1.0);

    // Initialize records the cycle and zeroes every term of every slot, but it keeps the slot
    // count at 2.
    energy.Initialize(7);
    EXPECT_EQ(energy.GetCycle(), 7);
    EXPECT_EQ(energy.GetNumMolecules(), 2);
    for (int m = 0; m < 2; ++m) {
        EXPECT_EQ(energy.GetBondEnergy(m), 0.0);
        EXPECT_EQ(energy.GetAngleEnergy(m), 0.0);
        EXPECT_EQ(energy.GetTorsionEnergy(m), 0.0);
        EXPECT_EQ(energy.GetVDWEnergy(m), 0.0);
        EXPECT_EQ(energy.GetElectrostaticEnergy(m), 0.0);
    }
    EXPECT_EQ(energy.GetTotalEnergy(), 0.0);
}

TEST(CleanEnergy, MoleculesOutsideTheRecordAreIgnored)
{
    CleanEnergy energy;
    // A default record has no slots, so the add to molecule 0 is dropped and every read gives 0.
    EXPECT_EQ(energy.GetTotalEnergy(), 0.0);
    energy.AddBondEnergy(0, 1.0);
    EXPECT_EQ(energy.GetBondEnergy(0), 0.0);
    EXPECT_EQ(energy.GetBondEnergy(), 0.0);

    energy.SetNumMolecules(3);
    // Below zero, one past the last slot, and far past it: each add is dropped and each read gives
    // 0, so the grand total stays 0.
    for (const int outside : {-1, 3, 1 << 30}) {
        energy.AddBondEnergy(outside, 1.0);
        energy.AddAngleEnergy(outside, 1.0);
        energy.AddTorsionEnergy(outside, 1.0);
        energy.AddVDWEnergy(outside, 1.0);
        energy.AddElectrostaticEnergy(outside, 1.0);
        EXPECT_EQ(energy.GetBondEnergy(outside), 0.0);
        EXPECT_EQ(energy.GetAngleEnergy(outside), 0.0);
        EXPECT_EQ(energy.GetTorsionEnergy(outside), 0.0);
        EXPECT_EQ(energy.GetVDWEnergy(outside), 0.0);
        EXPECT_EQ(energy.GetElectrostaticEnergy(outside), 0.0);
        EXPECT_EQ(energy.GetTotalEnergy(outside), 0.0);
    }
    EXPECT_EQ(energy.GetTotalEnergy(), 0.0);

    // A negative slot count leaves the record with zero slots.
    energy.SetNumMolecules(-4);
    EXPECT_EQ(energy.GetNumMolecules(), 0);
}

TEST(CleanTime, TimersAccumulateProcessorTime)
{
    CleanTime times;
    EXPECT_EQ(times.GetTime(CleanTime::Nonbond), 0.0);
    times.Start(CleanTime::Nonbond);
    // Busy-waits on the processor clock for a fiftieth of a second, 20 ms, so the Nonbond timer
    // must show at least 0.015 s; other timers stay at 0.
    const std::clock_t until = std::clock() + CLOCKS_PER_SEC / 50;
    while (std::clock() < until) {
    }
    times.Stop(CleanTime::Nonbond);
    EXPECT_GE(times.GetTime(CleanTime::Nonbond), 0.015);
    EXPECT_LT(times.GetTime(CleanTime::Nonbond), 10.0);
    EXPECT_EQ(times.GetTime(CleanTime::Bond), 0.0);

    // Copies carry the times; timers outside 0 .. 6 are ignored.
    const CleanTime copy = times;
    EXPECT_EQ(copy.GetTime(CleanTime::Nonbond), times.GetTime(CleanTime::Nonbond));
    // 7 is past the last timer and -1 is below the first, so this Start and Stop change nothing.
    times.Start(static_cast<CleanTime::EType>(7));
    times.Stop(static_cast<CleanTime::EType>(-1));
    EXPECT_EQ(times.GetTime(static_cast<CleanTime::EType>(7)), 0.0);

    // Initialize zeroes every timer, including one that holds time.
    times.Initialize();
    EXPECT_EQ(times.GetTime(CleanTime::Nonbond), 0.0);
}

} // namespace
} // namespace Orlun_MolecularDataModel
