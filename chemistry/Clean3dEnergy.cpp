// The energy and forces of the working set (Clean3d's evaluation).

#include "chemistry/Clean3d.h"

#include "core/NeighborList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Orlun_MolecularDataModel {

namespace {

constexpr double nonbondEpsilon = 0.1;
constexpr double coulombFactor = 322.0;
// Normals of torsion planes are taken as at least this long, so that a
// torsion through a straight chain (a nitrile carbon) stays finite.
constexpr double minimumNormalLength = 0.1;
constexpr double minimumSine = 0.00001;

// The pair search runs on float positions; it looks a little further and
// the pairs are then cut at the cut-off in double precision.
constexpr double searchMargin = 0.01;

// cos(n phi) as a polynomial in c = cos(phi), and its derivative in c, for
// n = 1 .. 6.
void Chebyshev(int n, double c, double& value, double& slope)
{
    const double c2 = c * c;
    switch (n) {
    case 1:
        value = c;
        slope = 1.0;
        break;
    case 2:
        value = 2.0 * c2 - 1.0;
        slope = 4.0 * c;
        break;
    case 3:
        value = (4.0 * c2 - 3.0) * c;
        slope = 12.0 * c2 - 3.0;
        break;
    case 4:
        value = (8.0 * c2 - 8.0) * c2 + 1.0;
        slope = (32.0 * c2 - 16.0) * c;
        break;
    case 5:
        value = ((16.0 * c2 - 20.0) * c2 + 5.0) * c;
        slope = (80.0 * c2 - 60.0) * c2 + 5.0;
        break;
    default:
        value = ((32.0 * c2 - 48.0) * c2 + 18.0) * c2 - 1.0;
        slope = ((192.0 * c2 - 192.0) * c2 + 36.0) * c;
        break;
    }
}

// The periodicity of a cosine term: an integer 1 .. 6 in magnitude, else 0
// (a barrier outside the table adds nothing).
int Periodicity(float barrier)
{
    const double magnitude = std::fabs(static_cast<double>(barrier));
    if (!(magnitude >= 1.0 && magnitude <= 6.0) || magnitude != std::floor(magnitude))
        return 0;
    return static_cast<int>(magnitude);
}

// Two doubles in the lanes of one register (SSE2 on x86-64); the
// non-bonded loop runs two pairs of an atom at once.
using Double2 = double __attribute__((vector_size(16)));

// The energies and force scale (the force is scale times p1 - p2) of two
// pairs at once, one in each lane, for pairs that are not coincident
// (squared distances d2 of 0.0001 and more). charges is the coulomb
// constant times both charges.
inline void NonbondPairLanes(Double2 d2, double cutoff, Double2 radiusSum, Double2 charges, double epsilon,
                             Double2& vdwEnergy, Double2& elecEnergy, Double2& scale)
{
    const Double2 inverse = 1.0 / Double2{std::sqrt(d2[0]), std::sqrt(d2[1])};
    const Double2 inverse2 = inverse * inverse;
    const Double2 x2 = radiusSum * radiusSum * inverse2;
    const Double2 x6 = x2 * x2 * x2;
    const Double2 x12 = x6 * x6;
    // x = radiusSum / r; dE/dr = -12 epsilon (x^12 - x^6) / r.
    vdwEnergy = epsilon * (x12 - 2.0 * x6);
    // The switch s falls from 1 at the cut-off less 1 A to 0 at the cut-off
    // and stays 0 beyond; r is held to that range so that no branch is taken
    // (a product of charges of 0 gives 0).
    const Double2 r = d2 * inverse;
    const double switchOn = cutoff - 1.0;
    const Double2 raised = r < switchOn ? switchOn : r;
    const Double2 held = cutoff < raised ? cutoff : raised;
    const Double2 left = cutoff - held;
    const Double2 s = left * left * (cutoff + 2.0 * held - 3.0 * switchOn);
    const Double2 slope = 6.0 * left * (switchOn - held);
    const Double2 unswitched = charges * inverse;
    elecEnergy = unswitched * s;
    scale = 12.0 * epsilon * (x12 - x6) * inverse2 + unswitched * (s * inverse - slope) * inverse;
}

// One pair: points closer than 0.01 A count as 0.1 A apart along x.
inline void NonbondPair(const Vector3d& p1, const Vector3d& p2, double cutoff, double radiusSum, double q1, double q2,
                        double epsilon, double coulomb, double& vdwEnergy, double& elecEnergy, Vector3d& force1,
                        Vector3d& force2)
{
    Vector3d d = p1 - p2;
    double d2 = d.Length2();
    if (d2 < 0.0001) {
        d.x += 0.01;
        d2 = 0.01;
    }
    const double charges = coulomb * q1 * q2;
    Double2 vdw;
    Double2 elec;
    Double2 scale;
    NonbondPairLanes(Double2{d2, d2}, cutoff, Double2{radiusSum, radiusSum}, Double2{charges, charges}, epsilon,
                     vdw, elec, scale);
    vdwEnergy = vdw[0];
    elecEnergy = elec[0];
    const Vector3d force = scale[0] * d;
    force1 += force;
    force2 -= force;
}

} // namespace

void Clean3d::CalculateNonbondPair(const Vector3d& p1, const Vector3d& p2, double cutoff, double radiusSum, double q1,
                                   double q2, double epsilon, double coulomb, double& vdwEnergy, double& elecEnergy,
                                   Vector3d& force1, Vector3d& force2)
{
    NonbondPair(p1, p2, cutoff, radiusSum, q1, q2, epsilon, coulomb, vdwEnergy, elecEnergy, force1, force2);
}

void Clean3d::CalculateNonbondPair(const Point3d& p1, const Point3d& p2, double cutoff, double radiusSum, double q1,
                                   double q2, double epsilon, double coulomb, double& vdwEnergy, double& elecEnergy,
                                   Point3d& force1, Point3d& force2)
{
    Vector3d f1;
    Vector3d f2;
    NonbondPair(Vector3d(p1), Vector3d(p2), cutoff, radiusSum, q1, q2, epsilon, coulomb, vdwEnergy, elecEnergy, f1,
                f2);
    force1 += f1.ToPoint();
    force2 += f2.ToPoint();
}

void Clean3d::TotalEnergy()
{
    m_forces.assign(m_atoms.size(), Vector3d());
    if (m_doBondEnergy)
        BondEnergy();
    if (m_doAngleEnergy)
        AngleEnergy();
    if (m_doTorsionEnergy)
        TorsionEnergy();
    if (m_doNonbondEnergy) {
        NonbondPairs();
        NonbondEnergy();
    }
}

void Clean3d::BondEnergy()
{
    for (const BondTerm& term : m_bondTerms) {
        const auto i = static_cast<size_t>(term.GetId1());
        const auto j = static_cast<size_t>(term.GetId2());
        const Vector3d d = m_positions[i] - m_positions[j];
        const double r = d.Length();
        const double stretch = r - term.GetDistance();
        const double k = term.GetConstant();
        m_energy.AddBondEnergy(m_moleculeIndex[i], k * stretch * stretch);
        // Coincident atoms: the energy stands, the direction is undefined.
        if (r > 0.0) {
            const Vector3d force = (2.0 * k * stretch / r) * d;
            m_forces[i] -= force;
            m_forces[j] += force;
        }
    }
}

void Clean3d::AngleEnergy()
{
    for (const AngleTerm& term : m_angleTerms) {
        const auto a = static_cast<size_t>(term.GetId1());
        const auto b = static_cast<size_t>(term.GetId2());
        const auto c = static_cast<size_t>(term.GetId3());
        const Vector3d u = m_positions[a] - m_positions[b];
        const Vector3d w = m_positions[c] - m_positions[b];
        const double u2 = u.Length2();
        const double w2 = w.Length2();
        // An arm of length 0 has no angle: the term adds nothing.
        if (u2 == 0.0 || w2 == 0.0)
            continue;
        const double inverse = 1.0 / std::sqrt(u2 * w2);
        const double cosine = std::clamp(Dot(u, w) * inverse, -1.0, 1.0);
        const double bend = std::acos(cosine) - term.GetAngle();
        const double k = term.GetConstant();
        m_energy.AddAngleEnergy(m_moleculeIndex[a], k * bend * bend);
        const double sine = std::sqrt(1.0 - cosine * cosine);
        if (sine <= 1e-10)
            continue;
        const double slope = -2.0 * k * bend / sine; // dE / dcos
        const Vector3d gradientA = slope * (inverse * w - (cosine / u2) * u);
        const Vector3d gradientC = slope * (inverse * u - (cosine / w2) * w);
        m_forces[a] -= gradientA;
        m_forces[c] -= gradientC;
        m_forces[b] += gradientA + gradientC;
    }
}

void Clean3d::TorsionEnergy()
{
    for (const TorsionTerm& term : m_torsionTerms) {
        const int n = Periodicity(term.GetBarrier());
        const bool harmonic = term.GetBarrier() == 0.0f;
        if (n == 0 && !harmonic)
            continue;
        const auto i1 = static_cast<size_t>(term.GetId1());
        const auto i2 = static_cast<size_t>(term.GetId2());
        const auto i3 = static_cast<size_t>(term.GetId3());
        const auto i4 = static_cast<size_t>(term.GetId4());
        const Vector3d b1 = m_positions[i1] - m_positions[i2];
        const Vector3d b2 = m_positions[i2] - m_positions[i3];
        const Vector3d b3 = m_positions[i4] - m_positions[i3];
        const Vector3d normalA = Cross(b1, b2);
        const Vector3d normalB = Cross(b3, b2);
        const double lengthA = normalA.Length();
        const double lengthB = normalB.Length();
        const double inverseA = 1.0 / std::max(lengthA, minimumNormalLength);
        const double inverseB = 1.0 / std::max(lengthB, minimumNormalLength);
        const double rawCosine = Dot(normalA, normalB) * inverseA * inverseB;
        const double cosine = std::clamp(rawCosine, -1.0, 1.0);
        const double v = term.GetConstant();

        double energy = 0.0;
        double slope = 0.0; // dE / dcos
        if (harmonic) {
            double phi = std::acos(cosine);
            const Vector3d across = Cross(inverseA * normalA, inverseB * normalB);
            const bool flat = across.Length() < minimumSine;
            if (flat)
                phi = minimumSine;
            const double sign = Dot(b2, across) > 0.0 ? -1.0 : 1.0;
            phi *= sign;
            if (phi > 3.1415)
                phi -= 6.283;
            else if (phi < -3.1415)
                phi += 6.283;
            energy = 0.5 * v * phi * phi;
            const double sine = std::sqrt(1.0 - cosine * cosine);
            if (!flat && sine > 0.0)
                slope = -v * phi * sign / sine;
        } else {
            double value = 0.0;
            double chebyshevSlope = 0.0;
            Chebyshev(n, cosine, value, chebyshevSlope);
            const double phase = term.GetBarrier() > 0.0f ? 1.0 : -1.0;
            energy = v + phase * v * value;
            slope = phase * v * chebyshevSlope;
        }
        m_energy.AddTorsionEnergy(m_moleculeIndex[i1], energy);
        if (slope == 0.0 || rawCosine != cosine)
            continue;

        // dcos / dA and dcos / dB; a normal held at its least length does
        // not take part in the normalisation.
        Vector3d gradientA = (slope * inverseA * inverseB) * normalB;
        if (lengthA >= minimumNormalLength)
            gradientA -= (slope * cosine * inverseA * inverseA) * normalA;
        Vector3d gradientB = (slope * inverseA * inverseB) * normalA;
        if (lengthB >= minimumNormalLength)
            gradientB -= (slope * cosine * inverseB * inverseB) * normalB;
        // A = b1 x b2 and B = b3 x b2, back to the bond vectors.
        const Vector3d gradient1 = Cross(b2, gradientA);
        const Vector3d gradient2 = Cross(gradientA, b1) + Cross(gradientB, b3);
        const Vector3d gradient3 = Cross(b2, gradientB);
        m_forces[i1] -= gradient1;
        m_forces[i2] += gradient1 - gradient2;
        m_forces[i3] += gradient2 + gradient3;
        m_forces[i4] -= gradient3;
    }
}

void Clean3d::NonbondPairs()
{
    if (m_neighborList != nullptr && m_cycle % pairListInterval != 0)
        return;
    const size_t count = m_atoms.size();
    // The search grid is centred on the origin: positions are filed relative
    // to the centre of the set's box.
    Vector3d low = count > 0 ? m_positions[0] : Vector3d();
    Vector3d high = low;
    for (const Vector3d& p : m_positions) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    const Vector3d centre = 0.5 * (low + high);
    // The list and its scratch are kept from one rebuild to the next.
    if (m_neighborList == nullptr)
        m_neighborList = std::make_unique<NeighborList>(nonbondCutoff + searchMargin, 1003);
    m_neighborList->Clear();
    for (const Vector3d& p : m_positions)
        m_neighborList->Add((p - centre).ToPoint());
    m_neighborList->GetPairRows(m_foundRowStart, m_foundPartners);

    // The pairs that count, row by row as found, each row's atom first. A
    // row's flagged partners are marked first, so that a pair's flags take
    // one look-up. Every pair is written at the end and kept by advancing
    // it: no branch per pair.
    const double cutoff2 = nonbondCutoff * nonbondCutoff;
    const size_t found = m_foundPartners.size();
    m_pairFirst.resize(found);
    m_pairSecond.resize(found);
    m_pairFlags.resize(found);
    m_partnerMarks.resize(count);
    for (size_t i = 0; i < count; ++i)
        m_partnerMarks[i] = {-1, 0, m_fixed[i] != 0, m_vdwRadius[i] == 0.0};
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        // A pair with a radius of 0 never counts.
        if (m_partnerMarks[i].noRadius)
            continue;
        const int self = static_cast<int>(i);
        if (i + 1 < m_flagRowStart.size()) {
            for (auto k = static_cast<size_t>(m_flagRowStart[i]); k < static_cast<size_t>(m_flagRowStart[i + 1]); ++k) {
                PartnerMark& mark = m_partnerMarks[static_cast<size_t>(m_flagged[k].partner)];
                mark.row = self;
                mark.flags = m_flagged[k].flags;
            }
        }
        const Vector3d pi = m_positions[i];
        const bool fixed = m_partnerMarks[i].fixed;
        const auto rowEnd = static_cast<size_t>(m_foundRowStart[i + 1]);
        for (auto k = static_cast<size_t>(m_foundRowStart[i]); k < rowEnd; ++k) {
            const int j = m_foundPartners[k];
            const auto uj = static_cast<size_t>(j);
            const PartnerMark mark = m_partnerMarks[uj];
            const uint8_t flags = mark.row == self ? mark.flags : 0;
            // Bonded and 1-3 pairs stay out; 1-4 pairs count in their own way.
            const bool counts = !(fixed & mark.fixed) & !mark.noRadius &
                                ((pi - m_positions[uj]).Length2() < cutoff2) & ((flags & ~OneFour) == 0);
            m_pairFirst[kept] = self;
            m_pairSecond[kept] = j;
            m_pairFlags[kept] = flags;
            kept += static_cast<size_t>(counts);
        }
    }
    m_pairFirst.resize(kept);
    m_pairSecond.resize(kept);
    m_pairFlags.resize(kept);
}

void Clean3d::NonbondEnergy()
{
    // Each pair's energy is summed on both its atoms and booked per molecule
    // once at the end, so that the pairs of a molecule do not all update the
    // same two slots one after the other.
    const size_t atoms = m_atoms.size();
    m_atomVdwEnergy.assign(atoms, 0.0);
    m_atomElecEnergy.assign(atoms, 0.0);
    const size_t count = m_pairFirst.size();
    for (size_t k = 0; k < count;) {
        // The pairs of atom i lie together: its force and energy are summed
        // on the way.
        const auto i = static_cast<size_t>(m_pairFirst[k]);
        size_t rowEnd = k;
        while (rowEnd < count && static_cast<size_t>(m_pairFirst[rowEnd]) == i)
            ++rowEnd;
        const Vector3d pi = m_positions[i];
        const double ri = m_vdwRadius[i];
        const double qi = m_charge[i];
        Vector3d fi;
        double vdwI = 0.0;
        double elecI = 0.0;
        // 1-4 pairs come closer and carry no electrostatics.
        const auto radiusSum = [&](size_t pair, size_t j) {
            const double sum = ri + m_vdwRadius[j];
            return m_pairFlags[pair] == OneFour ? sum * 0.75 : sum;
        };
        const auto firstCharge = [&](size_t pair) { return m_pairFlags[pair] == OneFour ? 0.0 : qi; };
        const auto addEnergy = [&](size_t j, double vdw, double elec) {
            vdwI += vdw;
            elecI += elec;
            m_atomVdwEnergy[j] += vdw;
            m_atomElecEnergy[j] += elec;
        };
        const auto addPair = [&](size_t pair) {
            const auto j = static_cast<size_t>(m_pairSecond[pair]);
            double vdw = 0.0;
            double elec = 0.0;
            NonbondPair(pi, m_positions[j], nonbondCutoff, radiusSum(pair, j), firstCharge(pair), m_charge[j],
                        nonbondEpsilon, coulombFactor, vdw, elec, fi, m_forces[j]);
            addEnergy(j, vdw, elec);
        };
        for (; k + 1 < rowEnd; k += 2) {
            const auto j0 = static_cast<size_t>(m_pairSecond[k]);
            const auto j1 = static_cast<size_t>(m_pairSecond[k + 1]);
            const Vector3d d0 = pi - m_positions[j0];
            const Vector3d d1 = pi - m_positions[j1];
            const Double2 d2 = {d0.Length2(), d1.Length2()};
            if (d2[0] < 0.0001 || d2[1] < 0.0001) {
                addPair(k);
                addPair(k + 1);
                continue;
            }
            const Double2 charges = {coulombFactor * firstCharge(k) * m_charge[j0],
                                     coulombFactor * firstCharge(k + 1) * m_charge[j1]};
            Double2 vdw;
            Double2 elec;
            Double2 scale;
            NonbondPairLanes(d2, nonbondCutoff, Double2{radiusSum(k, j0), radiusSum(k + 1, j1)}, charges,
                             nonbondEpsilon, vdw, elec, scale);
            const Vector3d force0 = scale[0] * d0;
            const Vector3d force1 = scale[1] * d1;
            fi += force0;
            m_forces[j0] -= force0;
            addEnergy(j0, vdw[0], elec[0]);
            fi += force1;
            m_forces[j1] -= force1;
            addEnergy(j1, vdw[1], elec[1]);
        }
        if (k < rowEnd)
            addPair(k++);
        m_forces[i] += fi;
        m_atomVdwEnergy[i] += vdwI;
        m_atomElecEnergy[i] += elecI;
    }
    // Half of each pair's energy goes to the molecule of each of its atoms.
    const size_t slots = static_cast<size_t>(m_energy.GetNumMolecules());
    m_moleculeVdwEnergy.assign(slots, 0.0);
    m_moleculeElecEnergy.assign(slots, 0.0);
    // A slot the record does not have is ignored, as its adders do.
    for (size_t a = 0; a < atoms; ++a) {
        const auto m = static_cast<size_t>(m_moleculeIndex[a]);
        if (m >= slots)
            continue;
        m_moleculeVdwEnergy[m] += 0.5 * m_atomVdwEnergy[a];
        m_moleculeElecEnergy[m] += 0.5 * m_atomElecEnergy[a];
    }
    for (size_t m = 0; m < slots; ++m) {
        m_energy.AddVDWEnergy(static_cast<int>(m), m_moleculeVdwEnergy[m]);
        m_energy.AddElectrostaticEnergy(static_cast<int>(m), m_moleculeElecEnergy[m]);
    }
}

} // namespace Orlun_MolecularDataModel
