/*
 * Builds a colour table and looks up entries in it. The constructors and Ramp store the control
 * colours and rebuild the table through InternalRamp. SetBeginEnd fixes the scale that
 * IndexOfValue uses to turn a value into an index. Entries set by hand last only until the next
 * Ramp or Resize rebuilds the table.
 */
#include "core/ColorMap.h"

#include <algorithm>
#include <cmath>

namespace Orlun_MolecularDataModel {

namespace {

// The colour's R, G and B through the byte-to-float-to-byte round trip, A = 0.
Color RoundTrip(const Color& c)
{
    // Flat bands pass through the same float conversion as blended entries, and both end up with A
    // = 0.
    return Color(c.GetRFloat(), c.GetGFloat(), c.GetBFloat());
}

} // namespace

ColorMap::ColorMap() : ColorMap(256) {}

ColorMap::ColorMap(int n) : m_size(std::max(n, 0))
{
    // With n = 256 the scale is 255 / -255 = -1, so a value of 10.7 maps to index 10.
    SetBeginEnd(0.0, m_size - 1.0);
    Ramp(true);
}

Color ColorMap::ColorAtIndex(int i) const
{
    if (m_table.empty())
        return Color();
    return m_table[std::clamp(i, 0, m_size - 1)];
}

Color ColorMap::ColorAtValue(double x) const
{
    return ColorAtIndex(IndexOfValue(x));
}

Color ColorMap::ColorAtEntry(int i) const
{
    if (m_controls.empty())
        return Color();
    return m_controls[std::clamp(i, 0, SizeColors() - 1)];
}

void ColorMap::SetColorAtIndex(int i, const Color& c)
{
    if (i >= 0 && i < m_size)
        m_table[i] = c;
}

void ColorMap::SetColorForValue(double x, const Color& c)
{
    SetColorAtIndex(IndexOfValue(x), c);
}

void ColorMap::SetColorForRange(double a, double b, const Color& c)
{
    const int i = IndexOfValue(a);
    const int j = IndexOfValue(b);
    // The direction follows the values, not the indices. IndexOfValue clamps both ends, so a range
    // that reaches past the table paints up to the table's edge.
    if (a > b) {
        for (int k = i; k >= j; --k)
            SetColorAtIndex(k, c);
    } else {
        for (int k = i; k <= j; ++k)
            SetColorAtIndex(k, c);
    }
}

void ColorMap::SetBeginEnd(double begin, double end)
{
    m_begin = begin;
    m_end = end;
    // Begin 0, end 10 and 256 entries give 255 / -10 = -25.5. Equal ends would divide by zero, so
    // the scale falls back to 1.
    m_scale = begin == end ? 1.0 : (m_size - 1) / (begin - end);
}

int ColorMap::IndexOfValue(double x) const
{
    // Clamped before the conversion, so that values far outside the range
    // (and NaN, which gives entry 0) stay defined.
    const double v = std::trunc((m_begin - x) * m_scale);
    // With begin 0, end 10 and 256 entries, x = 4 gives 102, x = 11 gives 280 and is held at 255,
    // and x = -1 gives -25 and is held at 0. The max keeps the last index of an empty table at 0.
    const int last = std::max(m_size - 1, 0);
    if (!(v > 0.0))
        return 0;
    if (v >= last)
        return last;
    return static_cast<int>(v);
}

void ColorMap::Ramp(bool blended)
{
    const Color controls[3] = {Color(0, 0, 1), Color(0, 1, 0), Color(1, 0, 0)};
    Ramp(3, controls, blended);
}

void ColorMap::Ramp(const Color& c1, const Color& c2, bool blended)
{
    const Color controls[2] = {c1, c2};
    Ramp(2, controls, blended);
}

void ColorMap::Ramp(const Color& c1, const Color& c2, const Color& c3, bool blended)
{
    const Color controls[3] = {c1, c2, c3};
    Ramp(3, controls, blended);
}

void ColorMap::Ramp(int count, const Color* colours, bool blended)
{
    m_blended = blended;
    // A null pointer or a non-positive count leaves no control colours, and the rebuilt table is
    // all black.
    if (count > 0 && colours)
        m_controls.assign(colours, colours + count);
    else
        m_controls.clear();
    InternalRamp(blended);
}

void ColorMap::Invert()
{
    std::reverse(m_controls.begin(), m_controls.end());
    // Entries set by hand are reversed too, since the table is not rebuilt.
    std::reverse(m_table.begin(), m_table.end());
}

void ColorMap::Resize(int n)
{
    m_size = std::max(n, 0);
    InternalRamp(m_blended);
}

void ColorMap::InternalRamp(bool blended)
{
    m_table.assign(m_size, Color());
    const int n = m_size;
    const int k = SizeColors();
    if (n == 0 || k == 0)
        return;

    if (!blended || k == 1) {
        // Flat bands; a blend of one colour is the same single band.
        const int step = n / k;
        for (int i = 0; i < k; ++i) {
            const int first = i * step;
            const int last = i == k - 1 ? n - 1 : first + step - 1;
            const Color c = RoundTrip(m_controls[i]);
            for (int e = first; e <= last; ++e)
                m_table[e] = c;
        }
        return;
    }

    // Each segment blends control i into i + 1 and reaches i + 1 at its last entry: 256 entries
    // and 3 colours give segments 0-127 and 128-255.
    const int step = n / (k - 1);
    for (int i = 0; i < k - 1; ++i) {
        const int s = i * step;
        const int e = i == k - 2 ? n : s + step;
        const int m = e - s - 1;
        if (m < 0)
            continue;
        const Color& c0 = m_controls[i];
        const Color& c1 = m_controls[i + 1];
        const float f0[3] = {c0.GetRFloat(), c0.GetGFloat(), c0.GetBFloat()};
        float d[3] = {0.0f, 0.0f, 0.0f};
        // A one-entry segment has no steps, so its step stays 0 rather than dividing by zero, and
        // the entry takes control i.
        if (m > 0) {
            const float f1[3] = {c1.GetRFloat(), c1.GetGFloat(), c1.GetBFloat()};
            for (int c = 0; c < 3; ++c)
                d[c] = (f1[c] - f0[c]) / static_cast<float>(m);
        }
        for (int j = 0; j <= m; ++j) {
            const float fj = static_cast<float>(j);
            m_table[s + j] = Color(f0[0] + fj * d[0], f0[1] + fj * d[1], f0[2] + fj * d[2]);
        }
    }
}

} // namespace Orlun_MolecularDataModel
