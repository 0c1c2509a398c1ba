#pragma once
// Maps a value range [begin, end] onto a table of n colours, built from a few
// control colours either as smooth blends or as flat bands.

#include "core/Color.h"

#include <vector>

namespace Orlun_MolecularDataModel {

class ColorMap {
public:
    // 256 entries over 0 .. 255.
    ColorMap();
    // n entries over 0 .. n - 1.
    explicit ColorMap(int n);
    ColorMap(const ColorMap&) = default;
    ColorMap& operator=(const ColorMap&) = default;
    virtual ~ColorMap() = default;

    // Indices are clamped to the table; an empty table gives black.
    Color ColorAtIndex(int i) const;
    Color ColorAtValue(double x) const;
    // Control colour i, clamped to the control colours; black when there are none.
    Color ColorAtEntry(int i) const;

    // An index outside the table changes nothing.
    void SetColorAtIndex(int i, const Color& c);
    void SetColorForValue(double x, const Color& c);
    // Sets the entries from a's index to b's, both included, stepping down
    // when a > b; nothing when the first index lies past the second.
    void SetColorForRange(double a, double b, const Color& c);

    void SetBeginEnd(double begin, double end);
    void SetBegin(double begin) { SetBeginEnd(begin, m_end); }
    void SetEnd(double end) { SetBeginEnd(m_begin, end); }
    double Begin() const { return m_begin; }
    double End() const { return m_end; }
    bool IsBlended() const { return m_blended; }
    // The number of control colours, not of table entries.
    int SizeColors() const { return static_cast<int>(m_controls.size()); }

    // trunc((begin - x) * scale), clamped to the table.
    int IndexOfValue(double x) const;

    // Control colours (0,0,1), (0,1,0), (1,0,0): a placeholder that every user
    // replaces before reading a colour.
    void Ramp(bool blended);
    void Ramp(const Color& c1, const Color& c2, bool blended);
    void Ramp(const Color& c1, const Color& c2, const Color& c3, bool blended);
    // The first count colours become the control colours.
    void Ramp(int count, const Color* colours, bool blended);

    // Reverses the control colours and the table.
    void Invert();
    // Rebuilds the table with n entries; the scale keeps the old size's value.
    void Resize(int n);

private:
    void InternalRamp(bool blended);

    bool m_blended = true;
    int m_size = 0;
    double m_begin = 0.0;
    double m_end = 0.0;
    // (n - 1) / (begin - end) of the last SetBeginEnd, 1 when begin equals end.
    double m_scale = 1.0;
    std::vector<Color> m_controls;
    std::vector<Color> m_table;
};

} // namespace Orlun_MolecularDataModel
