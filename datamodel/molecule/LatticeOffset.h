#pragma once
// The whole-cell translation (i, j, k) that names a periodic image of the unit
// cell: i cells along a, j along b, k along c. Bonds to an image in a
// neighbouring cell and replicated atoms carry one; (0, 0, 0) is the home cell.
// The components are 16-bit: arithmetic wraps, and setters taking int keep
// the low 16 bits.

#include <cstdint>

class CArchive;

namespace Orlun_MolecularDataModel {

class Point3d;

class LatticeOffset {
public:
    LatticeOffset() = default;
    LatticeOffset(int i, int j, int k);
    LatticeOffset(const LatticeOffset&) = default;
    LatticeOffset& operator=(const LatticeOffset&) = default;
    // Each component from the point's coordinate, truncated toward zero.
    LatticeOffset& operator=(const Point3d& p);

    void Set(int i, int j, int k);
    // An index other than 0, 1, 2 names no component: SetAt ignores it and
    // GetAt gives 0.
    void SetAt(int index, int value);
    int GetAt(int index) const;
    void Get(int* i, int* j, int* k) const;

    LatticeOffset operator+(const LatticeOffset& other) const;
    LatticeOffset operator-(const LatticeOffset& other) const;
    LatticeOffset& operator+=(const LatticeOffset& other);
    LatticeOffset& operator-=(const LatticeOffset& other);
    void Negate();
    void Clear();

    bool IsSame(const LatticeOffset& other) const;
    bool IsOpposite(const LatticeOffset& other) const;
    // Comparisons of every component with one value.
    bool IsSame(int v) const;
    bool IsHigher(int v) const;
    bool IsLower(int v) const;
    bool operator==(int v) const { return IsSame(v); }
    bool operator>(int v) const { return IsHigher(v); }
    bool operator<(int v) const { return IsLower(v); }
    // True for any offset other than the home cell.
    bool IsPeriodic() const;

    // Three int32 values, sign-extended; reading keeps the low 16 bits of each.
    void Serialize(CArchive& ar);

private:
    int16_t m_offset[3] = {0, 0, 0};
};

} // namespace Orlun_MolecularDataModel
