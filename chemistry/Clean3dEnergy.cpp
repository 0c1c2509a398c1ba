// The energy and forces of the working set (Clean3d's evaluation).

#include "chemistry/Clean3d.h"

#include "chemistry/CleanEnergy.h"
#include "chemistry/TorsionTerm.h"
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

// The torsion loop is built twice, for the x86-64 baseline and for AVX2
// (four doubles in one register), one chosen when the library loads; without
// fused multiply-add, so both give the same bits.
#if defined(__x86_64__) && defined(__ELF__)
#define LANE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define LANE_CLONES
#endif

// Doubles in the lanes of one register. The torsion loop runs four terms at
// once, the non-bonded loop four pairs of an atom with AVX2 and two without;
// a single pair runs in two lanes.
using Double2 = double __attribute__((vector_size(16)));
using Double4 = double __attribute__((vector_size(32)));

// The square root of each lane, in one instruction for all lanes: this file
// is built without errno from maths functions. Results go out through a
// reference: a register of four lanes passed by value would change the
// calling convention between the baseline and the AVX2 builds.
inline void SquareRoots(double x, double& root)
{
    root = std::sqrt(x);
}

inline void SquareRoots(const Double2& x, Double2& root)
{
    root = Double2{std::sqrt(x[0]), std::sqrt(x[1])};
}

inline void SquareRoots(const Double4& x, Double4& root)
{
    root = Double4{std::sqrt(x[0]), std::sqrt(x[1]), std::sqrt(x[2]), std::sqrt(x[3])};
}

// A 3-D vector of numbers or of lanes.
template <typename T>
struct Triple {
    T x;
    T y;
    T z;
};

template <typename T>
inline Triple<T> operator+(const Triple<T>& a, const Triple<T>& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

template <typename T>
inline Triple<T> operator-(const Triple<T>& a, const Triple<T>& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

template <typename T>
inline Triple<T> operator*(const T& s, const Triple<T>& v)
{
    return {s * v.x, s * v.y, s * v.z};
}

template <typename T>
inline void Dot(const Triple<T>& a, const Triple<T>& b, T& product)
{
    product = a.x * b.x + a.y * b.y + a.z * b.z;
}

template <typename T>
inline Triple<T> Cross(const Triple<T>& a, const Triple<T>& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline Triple<double> ToTriple(const Vector3d& v)
{
    return {v.x, v.y, v.z};
}

inline Vector3d ToVector(const Triple<double>& v)
{
    return {v.x, v.y, v.z};
}

inline Vector3d LaneOf(const Triple<Double4>& v, size_t lane)
{
    return {v.x[lane], v.y[lane], v.z[lane]};
}

inline Triple<Double4> Lanes(const Vector3d& v0, const Vector3d& v1, const Vector3d& v2, const Vector3d& v3)
{
    return {Double4{v0.x, v1.x, v2.x, v3.x}, Double4{v0.y, v1.y, v2.y, v3.y}, Double4{v0.z, v1.z, v2.z, v3.z}};
}

// The sum of the lanes.
inline double Total(const Double2& v)
{
    return v[0] + v[1];
}

inline double Total(const Double4& v)
{
    return (v[0] + v[1]) + (v[2] + v[3]);
}

// 0, 1, 2, ... in the lanes.
template <typename T>
struct LaneNumbers;
template <>
struct LaneNumbers<Double2> {
    static constexpr Double2 value = {0.0, 1.0};
};
template <>
struct LaneNumbers<Double4> {
    static constexpr Double4 value = {0.0, 1.0, 2.0, 3.0};
};

// The two planes of a torsion: the normals A = b1 x b2 and B = b3 x b2 of
// its bond vectors, taken as at least 0.1 long, and the cosine of the angle
// between them (clamped to -1 .. 1); for one term or for one in each lane.
// Always inlined, so that the lanes are worked in the AVX2 build's registers.
template <typename T>
struct TorsionGeometry {
    Triple<T> b1;
    Triple<T> b2;
    Triple<T> b3;
    Triple<T> normalA;
    Triple<T> normalB;
    T lengthA;
    T lengthB;
    T inverseA;
    T inverseB;
    T rawCosine;
    T cosine;

    [[gnu::always_inline]] TorsionGeometry(const Triple<T>& bond1, const Triple<T>& bond2, const Triple<T>& bond3)
        : b1(bond1), b2(bond2), b3(bond3), normalA(Cross(b1, b2)), normalB(Cross(b3, b2))
    {
        T length2;
        Dot(normalA, normalA, length2);
        SquareRoots(length2, lengthA);
        Dot(normalB, normalB, length2);
        SquareRoots(length2, lengthB);
        inverseA = 1.0 / (lengthA < minimumNormalLength ? minimumNormalLength : lengthA);
        inverseB = 1.0 / (lengthB < minimumNormalLength ? minimumNormalLength : lengthB);
        Dot(normalA, normalB, rawCosine);
        rawCosine = rawCosine * inverseA * inverseB;
        const T raised = rawCosine < -1.0 ? -1.0 : rawCosine;
        cosine = 1.0 < raised ? 1.0 : raised;
    }

    // The gradients of the energy in the bond vectors b1, b2, b3 from its
    // derivative in the cosine. A normal held at its least length does not
    // take part in the normalisation.
    [[gnu::always_inline]] void Gradients(const T& slope, Triple<T>& gradient1, Triple<T>& gradient2,
                                          Triple<T>& gradient3) const
    {
        const T both = slope * inverseA * inverseB;
        const T shrinkA = lengthA >= minimumNormalLength ? slope * cosine * inverseA * inverseA : 0.0;
        const T shrinkB = lengthB >= minimumNormalLength ? slope * cosine * inverseB * inverseB : 0.0;
        const Triple<T> gradientA = both * normalB - shrinkA * normalA;
        const Triple<T> gradientB = both * normalA - shrinkB * normalB;
        gradient1 = Cross(b2, gradientA);
        gradient2 = Cross(gradientA, b1) + Cross(gradientB, b3);
        gradient3 = Cross(b2, gradientB);
    }
};

// The periodicity of a cosine term: an integer 1 .. 6 in magnitude, else 0
// (a barrier outside the table adds nothing).
int Periodicity(float barrier)
{
    const double magnitude = std::fabs(static_cast<double>(barrier));
    if (!(magnitude >= 1.0 && magnitude <= 6.0) || magnitude != std::floor(magnitude))
        return 0;
    return static_cast<int>(magnitude);
}

// cos(n phi) as a polynomial in c = cos(phi), and its derivative in c, for
// n = 1 .. 6: a polynomial in c^2 (coefficients from the lowest power),
// times c for the value of odd n and for the derivative of even n. A table
// rather than a switch: the periodicities of a molecule's torsions follow no
// pattern a branch could learn, and lanes may each have their own.
struct ChebyshevRow {
    double value[4];
    double slope[4];
    double odd;
};

constexpr ChebyshevRow chebyshevRows[6] = {
    {{1, 0, 0, 0}, {1, 0, 0, 0}, 1},        {{-1, 2, 0, 0}, {4, 0, 0, 0}, 0},
    {{-3, 4, 0, 0}, {-3, 12, 0, 0}, 1},     {{1, -8, 8, 0}, {-16, 32, 0, 0}, 0},
    {{5, -20, 16, 0}, {5, -60, 80, 0}, 1},  {{-1, 18, -48, 32}, {36, -192, 192, 0}, 0},
};

// What the torsion loop reads and where it adds.
struct TorsionArrays {
    const TorsionTerm* terms;
    size_t count;
    const Vector3d* positions;
    const int* moleculeIndex;
    Vector3d* forces;
    CleanEnergy* energy;
};

// The periodic torsions (V (1 + cos n phi), or 1 - for a negative barrier),
// four at a time.
LANE_CLONES
void PeriodicTorsions(const TorsionArrays& a)
{
    constexpr size_t width = 4;
    struct Lane {
        Vector3d b1;
        Vector3d b2;
        Vector3d b3;
        double v;
        double phase;
        const ChebyshevRow* row;
    };
    const auto lane = [&](const TorsionTerm& term) {
        const Vector3d& p2 = a.positions[term.GetId2()];
        const Vector3d& p3 = a.positions[term.GetId3()];
        return Lane{a.positions[term.GetId1()] - p2,
                    p2 - p3,
                    a.positions[term.GetId4()] - p3,
                    term.GetConstant(),
                    term.GetBarrier() > 0.0f ? 1.0 : -1.0,
                    &chebyshevRows[Periodicity(term.GetBarrier()) - 1]};
    };
    // Lanes past the last term hold a term with no height: nothing at all.
    const Lane none{{}, {}, {}, 0.0, 0.0, &chebyshevRows[0]};
    for (size_t t = 0;;) {
        size_t batch[width];
        size_t used = 0;
        for (; t < a.count && used < width; ++t) {
            if (Periodicity(a.terms[t].GetBarrier()) != 0)
                batch[used++] = t;
        }
        if (used == 0)
            break;
        const Lane l0 = lane(a.terms[batch[0]]);
        const Lane l1 = used > 1 ? lane(a.terms[batch[1]]) : none;
        const Lane l2 = used > 2 ? lane(a.terms[batch[2]]) : none;
        const Lane l3 = used > 3 ? lane(a.terms[batch[3]]) : none;
        const TorsionGeometry<Double4> geometry(Lanes(l0.b1, l1.b1, l2.b1, l3.b1), Lanes(l0.b2, l1.b2, l2.b2, l3.b2),
                                                Lanes(l0.b3, l1.b3, l2.b3, l3.b3));

        const Double4 c = geometry.cosine;
        const Double4 c2 = c * c;
        Double4 value = {};
        Double4 chebyshevSlope = {};
        for (size_t k = 4; k-- > 0;) {
            value = value * c2 + Double4{l0.row->value[k], l1.row->value[k], l2.row->value[k], l3.row->value[k]};
            chebyshevSlope = chebyshevSlope * c2 +
                             Double4{l0.row->slope[k], l1.row->slope[k], l2.row->slope[k], l3.row->slope[k]};
        }
        const Double4 odd = {l0.row->odd, l1.row->odd, l2.row->odd, l3.row->odd};
        value = odd != 0.0 ? value * c : value;
        chebyshevSlope = odd != 0.0 ? chebyshevSlope : chebyshevSlope * c;

        const Double4 v = {l0.v, l1.v, l2.v, l3.v};
        const Double4 phase = {l0.phase, l1.phase, l2.phase, l3.phase};
        const Double4 energy = v + phase * v * value;
        // A cosine clamped to -1 .. 1 has no slope.
        const Double4 slope = geometry.rawCosine != c ? 0.0 : phase * v * chebyshevSlope;
        Triple<Double4> gradient1;
        Triple<Double4> gradient2;
        Triple<Double4> gradient3;
        geometry.Gradients(slope, gradient1, gradient2, gradient3);
        for (size_t l = 0; l < used; ++l) {
            const TorsionTerm& term = a.terms[batch[l]];
            a.energy->AddTorsionEnergy(a.moleculeIndex[term.GetId1()], energy[l]);
            const Vector3d g1 = LaneOf(gradient1, l);
            const Vector3d g2 = LaneOf(gradient2, l);
            const Vector3d g3 = LaneOf(gradient3, l);
            a.forces[term.GetId1()] -= g1;
            a.forces[term.GetId2()] += g1 - g2;
            a.forces[term.GetId3()] += g2 + g3;
            a.forces[term.GetId4()] -= g3;
        }
    }
}

// The energies and force scale (the force is scale times p1 - p2) of pairs
// side by side, one in each lane, for pairs that are not coincident
// (squared distances d2 of 0.0001 and more). charges is the coulomb
// constant times both charges.
template <typename T>
inline void NonbondPairLanes(const T& d2, double cutoff, const T& radiusSum, const T& charges, double epsilon,
                             T& vdwEnergy, T& elecEnergy, T& scale)
{
    // r and 1 / r^2 are independent; 1 / r follows from both.
    T r;
    SquareRoots(d2, r);
    const T inverse2 = 1.0 / d2;
    const T inverse = r * inverse2;
    const T x2 = radiusSum * radiusSum * inverse2;
    const T x6 = x2 * x2 * x2;
    const T x12 = x6 * x6;
    // x = radiusSum / r; dE/dr = -12 epsilon (x^12 - x^6) / r.
    vdwEnergy = epsilon * (x12 - 2.0 * x6);
    // The switch s falls from 1 at the cut-off less 1 A to 0 at the cut-off
    // and stays 0 beyond; r is held to that range so that no branch is taken
    // (a product of charges of 0 gives 0).
    const double switchOn = cutoff - 1.0;
    const T raised = r < switchOn ? switchOn : r;
    const T held = cutoff < raised ? cutoff : raised;
    const T left = cutoff - held;
    const T s = left * left * (cutoff + 2.0 * held - 3.0 * switchOn);
    const T slope = 6.0 * left * (switchOn - held);
    const T unswitched = charges * inverse;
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

// What the non-bonded loop reads and where it adds.
struct NonbondArrays {
    double cutoff;
    const int* first;
    const int* second;
    const uint8_t* flags;
    size_t pairs;
    const Vector3d* positions;
    const double* radius;
    const double* charge;
    Vector3d* forces;
    double* vdwEnergy;
    double* elecEnergy;
};

// Every pair's energies, summed on both its atoms, and forces, in lanes of
// type T: two pairs at a time in the baseline's registers, four in AVX2's
// (four lanes on the baseline would be split into halves through memory).
template <typename T>
[[gnu::always_inline]] inline void NonbondRowsIn(const NonbondArrays& a)
{
    constexpr size_t width = sizeof(T) / sizeof(double);
    for (size_t k = 0; k < a.pairs;) {
        // The pairs of atom i lie together: its force and energy are summed
        // in the lanes on the way.
        const auto i = static_cast<size_t>(a.first[k]);
        size_t rowEnd = k;
        while (rowEnd < a.pairs && static_cast<size_t>(a.first[rowEnd]) == i)
            ++rowEnd;
        const Vector3d pi = a.positions[i];
        const double ri = a.radius[i];
        const double qi = a.charge[i];
        T fx = {};
        T fy = {};
        T fz = {};
        T vdwI = {};
        T elecI = {};
        // One lane's pair: 1-4 pairs come closer and carry no electrostatics
        // (factors looked up, not branched on: 1-4 pairs come at random).
        struct Lane {
            Vector3d d;
            double radiusSum;
            double charges;
        };
        static constexpr double radiusFactor[2] = {1.0, 0.75};
        static constexpr double chargeFactor[2] = {1.0, 0.0};
        const auto lane = [&](size_t pair) {
            const auto j = static_cast<size_t>(a.second[pair]);
            const size_t oneFour = a.flags[pair] == Clean3d::OneFour ? 1 : 0;
            return Lane{pi - a.positions[j], (ri + a.radius[j]) * radiusFactor[oneFour],
                        coulombFactor * qi * chargeFactor[oneFour] * a.charge[j]};
        };
        for (; k < rowEnd; k += width) {
            // Lanes past the row's end repeat its last pair with no radius
            // and no charge: they add nothing, and no branch is taken.
            const size_t last = std::min(width, rowEnd - k) - 1;
            size_t pairs[width];
            for (size_t l = 0; l < width; ++l)
                pairs[l] = k + std::min(l, last);
            const Lane l0 = lane(pairs[0]);
            const Lane l1 = lane(pairs[1]);
            Triple<T> d;
            T sums;
            T charges;
            if constexpr (width == 2) {
                d = {T{l0.d.x, l1.d.x}, T{l0.d.y, l1.d.y}, T{l0.d.z, l1.d.z}};
                sums = T{l0.radiusSum, l1.radiusSum};
                charges = T{l0.charges, l1.charges};
            } else {
                const Lane l2 = lane(pairs[2]);
                const Lane l3 = lane(pairs[3]);
                d = Lanes(l0.d, l1.d, l2.d, l3.d);
                sums = T{l0.radiusSum, l1.radiusSum, l2.radiusSum, l3.radiusSum};
                charges = T{l0.charges, l1.charges, l2.charges, l3.charges};
            }
            const auto live = LaneNumbers<T>::value <= static_cast<double>(last);
            T d2;
            Dot(d, d, d2);
            // Points closer than 0.01 A count as 0.1 A apart along x.
            const auto coincident = d2 < 0.0001;
            d.x = coincident ? d.x + 0.01 : d.x;
            d2 = coincident ? 0.01 : d2;
            T vdw;
            T elec;
            T scale;
            NonbondPairLanes(d2, a.cutoff, T(live ? sums : 0.0), T(live ? charges : 0.0), nonbondEpsilon, vdw, elec,
                             scale);
            const Triple<T> force = scale * d;
            fx += force.x;
            fy += force.y;
            fz += force.z;
            vdwI += vdw;
            elecI += elec;
            for (size_t l = 0; l < width; ++l) {
                const auto j = static_cast<size_t>(a.second[pairs[l]]);
                a.forces[j] -= Vector3d(force.x[l], force.y[l], force.z[l]);
                a.vdwEnergy[j] += vdw[l];
                a.elecEnergy[j] += elec[l];
            }
        }
        k = rowEnd;
        a.forces[i] += Vector3d(Total(fx), Total(fy), Total(fz));
        a.vdwEnergy[i] += Total(vdwI);
        a.elecEnergy[i] += Total(elecI);
    }
}

#if defined(__x86_64__)
// No fused multiply-add here either; the two widths sum an atom's pairs in
// another order, so their results differ in the last bits.
__attribute__((target("avx2"))) void NonbondRowsAvx2(const NonbondArrays& a)
{
    NonbondRowsIn<Double4>(a);
}
#endif

void NonbondRows(const NonbondArrays& a)
{
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        NonbondRowsAvx2(a);
        return;
    }
#endif
    NonbondRowsIn<Double2>(a);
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
    PeriodicTorsions({m_torsionTerms.data(), m_torsionTerms.size(), m_positions.data(), m_moleculeIndex.data(),
                      m_forces.data(), &m_energy});
    // The harmonic terms: the out-of-plane ones.
    const size_t count = m_torsionTerms.size();
    for (size_t t = 0; t < count;) {
        const TorsionTerm& term = m_torsionTerms[t];
        if (term.GetBarrier() != 0.0f) {
            ++t;
            continue;
        }
        // Equal terms in a row (the out-of-plane term comes three times
        // over) are worked out once and counted as many times.
        size_t copies = 1;
        while (t + copies < count && m_torsionTerms[t + copies] == term)
            ++copies;
        t += copies;
        const auto i1 = static_cast<size_t>(term.GetId1());
        const auto i2 = static_cast<size_t>(term.GetId2());
        const auto i3 = static_cast<size_t>(term.GetId3());
        const auto i4 = static_cast<size_t>(term.GetId4());
        const TorsionGeometry<double> geometry(ToTriple(m_positions[i1] - m_positions[i2]),
                                               ToTriple(m_positions[i2] - m_positions[i3]),
                                               ToTriple(m_positions[i4] - m_positions[i3]));
        const double cosine = geometry.cosine;
        const double v = term.GetConstant();
        double phi = std::acos(cosine);
        const Vector3d across = Cross(geometry.inverseA * ToVector(geometry.normalA),
                                      geometry.inverseB * ToVector(geometry.normalB));
        const bool flat = across.Length() < minimumSine;
        if (flat)
            phi = minimumSine;
        const double sign = Dot(ToVector(geometry.b2), across) > 0.0 ? -1.0 : 1.0;
        phi *= sign;
        if (phi > 3.1415)
            phi -= 6.283;
        else if (phi < -3.1415)
            phi += 6.283;
        const double energy = 0.5 * v * phi * phi;
        for (size_t copy = 0; copy < copies; ++copy)
            m_energy.AddTorsionEnergy(m_moleculeIndex[i1], energy);
        const double sine = std::sqrt(1.0 - cosine * cosine);
        if (flat || !(sine > 0.0) || geometry.rawCosine != cosine)
            continue;
        const double slope = static_cast<double>(copies) * -v * phi * sign / sine; // dE / dcos
        Triple<double> gradient1;
        Triple<double> gradient2;
        Triple<double> gradient3;
        geometry.Gradients(slope, gradient1, gradient2, gradient3);
        m_forces[i1] -= ToVector(gradient1);
        m_forces[i2] += ToVector(gradient1) - ToVector(gradient2);
        m_forces[i3] += ToVector(gradient2) + ToVector(gradient3);
        m_forces[i4] -= ToVector(gradient3);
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
    NonbondRows({nonbondCutoff, m_pairFirst.data(), m_pairSecond.data(), m_pairFlags.data(), m_pairFirst.size(),
                 m_positions.data(), m_vdwRadius.data(), m_charge.data(), m_forces.data(), m_atomVdwEnergy.data(),
                 m_atomElecEnergy.data()});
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
