#pragma once
// A regular 3-D grid of samples: an origin, interval counts and spacings along
// x, y and z, three cell angles and one or more value components, each with
// one value per grid point. Point (x, y, z) is at index
// x * (ny + 1)(nz + 1) + y * (nz + 1) + z of every component.
//
// Copies share the component values until one of them sets a component, so an
// undo checkpoint of a document with a large grid holds its values once.

#include "core/Point3d.h"
#include "platform/CArchive.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

template <class T>
class NComponentVolume {
public:
    using Component = std::vector<T>;

    explicit NComponentVolume(int components = 0)
        : m_words(static_cast<size_t>(components > 0 ? components : 0), 0)
    {
        m_components.resize(m_words.size(), EmptyComponent());
        SetGeometry(0, 0, 0, Point3d::origin, 0.0f, 0.0f, 0.0f);
    }
    NComponentVolume(int components, int nx, int ny, int nz, const Point3d& origin, float dx, float dy, float dz)
        : NComponentVolume(components)
    {
        Resize(nx, ny, nz, origin, dx, dy, dz);
    }
    NComponentVolume(const NComponentVolume&) = default;
    NComponentVolume& operator=(const NComponentVolume&) = default;
    virtual ~NComponentVolume() = default;

    // New geometry with every component zeroed at the new point count; the
    // word array is emptied.
    void Resize(int nx, int ny, int nz, const Point3d& origin, float dx, float dy, float dz)
    {
        SetGeometry(nx, ny, nz, origin, dx, dy, dz);
        for (std::shared_ptr<const Component>& component : m_components)
            component = std::make_shared<const Component>(static_cast<size_t>(m_numPoints), T());
        m_words.clear();
    }

    // Negative counts become 0; components are left as they are.
    void SetGeometry(int nx, int ny, int nz, const Point3d& origin, float dx, float dy, float dz)
    {
        m_intervals[0] = nx > 0 ? nx : 0;
        m_intervals[1] = ny > 0 ? ny : 0;
        m_intervals[2] = nz > 0 ? nz : 0;
        m_origin = origin;
        m_spacing[0] = dx;
        m_spacing[1] = dy;
        m_spacing[2] = dz;
        const float start[3] = {origin[0], origin[1], origin[2]};
        for (int axis = 0; axis < 3; ++axis) {
            m_axis[axis].resize(static_cast<size_t>(m_intervals[axis]) + 1);
            for (size_t i = 0; i < m_axis[axis].size(); ++i)
                m_axis[axis][i] = start[axis] + static_cast<float>(i) * m_spacing[axis];
        }
        m_far = Point3d(origin[0] + m_intervals[0] * dx, origin[1] + m_intervals[1] * dy, origin[2] + m_intervals[2] * dz);
        m_numPoints = GetNumPoints(0) * GetNumPoints(1) * GetNumPoints(2);
    }

    void SetAngles(float alpha, float beta, float gamma)
    {
        m_angles[0] = alpha;
        m_angles[1] = beta;
        m_angles[2] = gamma;
    }

    int GetNumIntervals(int axis) const { return m_intervals[axis]; }
    int64_t GetNumPoints(int axis) const { return static_cast<int64_t>(m_intervals[axis]) + 1; }
    int64_t GetNumPoints() const { return m_numPoints; }
    float GetSpacing(int axis) const { return m_spacing[axis]; }
    float GetAngle(int axis) const { return m_angles[axis]; }
    const Point3d& GetOrigin() const { return m_origin; }
    const Point3d& GetFarCorner() const { return m_far; }
    // The coordinates of the grid planes along one axis.
    const std::vector<float>& GetAxis(int axis) const { return m_axis[axis]; }

    int GetNumComponents() const { return static_cast<int>(m_components.size()); }
    const Component& GetComponent(int index) const { return *m_components[index]; }
    // Copies the values in, the component taking the array's length; an
    // index past the last component adds components up to it.
    void SetComponent(int index, const Component& values)
    {
        if (index < 0)
            return;
        if (static_cast<size_t>(index) >= m_components.size())
            m_components.resize(static_cast<size_t>(index) + 1, EmptyComponent());
        m_components[index] = std::make_shared<const Component>(values);
    }
    // Takes the values over without copying them.
    void SetComponent(int index, Component&& values)
    {
        if (index < 0)
            return;
        if (static_cast<size_t>(index) >= m_components.size())
            m_components.resize(static_cast<size_t>(index) + 1, EmptyComponent());
        m_components[index] = std::make_shared<const Component>(std::move(values));
    }
    void CopyComponents(const std::vector<Component>& components)
    {
        m_components.clear();
        for (const Component& values : components)
            m_components.push_back(std::make_shared<const Component>(values));
    }
    // Whether two grids hold the same values of a component, not a copy of them.
    bool SharesComponent(const NComponentVolume& other, int index) const
    {
        return m_components[index] == other.m_components[index];
    }

    // One word per component, kept and copied without meaning.
    const std::vector<uint32_t>& GetWords() const { return m_words; }
    void SetWords(const std::vector<uint32_t>& words) { m_words = words; }

    // Origin, interval counts, spacings, angles (int32 and float32), the
    // component count, each component and then the words in the counted array
    // form. Reading checks every count against the bytes left and the point
    // count before it allocates, and throws CArchiveException leaving the grid
    // as it was: a component holds the point count's values, or none (as the
    // constructors leave it).
    void Serialize(CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar << m_origin;
            for (int axis = 0; axis < 3; ++axis)
                ar << static_cast<int32_t>(m_intervals[axis]);
            for (int axis = 0; axis < 3; ++axis)
                ar << m_spacing[axis];
            for (int axis = 0; axis < 3; ++axis)
                ar << m_angles[axis];
            ar << static_cast<int32_t>(m_components.size());
            for (const std::shared_ptr<const Component>& component : m_components) {
                ar.WriteCount(static_cast<uint32_t>(component->size()));
                for (const T& value : *component)
                    ar << value;
            }
            ar.WriteCount(static_cast<uint32_t>(m_words.size()));
            for (uint32_t word : m_words)
                ar << word;
            return;
        }

        Point3d origin;
        int32_t intervals[3];
        float spacing[3];
        float angles[3];
        ar >> origin;
        for (int32_t& count : intervals)
            ar >> count;
        for (float& value : spacing)
            ar >> value;
        for (float& value : angles)
            ar >> value;
        int64_t numPoints = 1;
        int64_t axisPoints = 0;
        for (int32_t count : intervals) {
            if (count < 0)
                ar.ThrowArchiveException(CArchiveException::genericException);
            numPoints *= static_cast<int64_t>(count) + 1;
            axisPoints += static_cast<int64_t>(count) + 1;
            if (numPoints > std::numeric_limits<int32_t>::max())
                ar.ThrowArchiveException(CArchiveException::genericException);
        }
        int32_t numComponents;
        ar >> numComponents;
        if (numComponents < 0)
            ar.ThrowArchiveException(CArchiveException::genericException);
        ar.EnsureBytesLeft(static_cast<uint64_t>(numComponents), sizeof(uint16_t));
        std::vector<std::shared_ptr<const Component>> components;
        bool anyValues = false;
        for (int32_t c = 0; c < numComponents; ++c) {
            const uint32_t count = ar.ReadCount();
            if (count == 0) {
                components.push_back(EmptyComponent());
                continue;
            }
            if (count != static_cast<uint64_t>(numPoints))
                ar.ThrowArchiveException(CArchiveException::genericException);
            ar.EnsureBytesLeft(count, sizeof(T));
            auto values = std::make_shared<Component>(count);
            for (T& value : *values)
                ar >> value;
            components.push_back(std::move(values));
            anyValues = true;
        }
        // Without values the axis arrays are all a grid allocates: keep them small.
        if (!anyValues && axisPoints > maxAxisPointsWithoutValues)
            ar.ThrowArchiveException(CArchiveException::genericException);
        const uint32_t numWords = ar.ReadCount();
        ar.EnsureBytesLeft(numWords, sizeof(uint32_t));
        std::vector<uint32_t> words(numWords);
        for (uint32_t& word : words)
            ar >> word;

        SetGeometry(intervals[0], intervals[1], intervals[2], origin, spacing[0], spacing[1], spacing[2]);
        SetAngles(angles[0], angles[1], angles[2]);
        m_components = std::move(components);
        m_words = std::move(words);
    }

private:
    static constexpr int64_t maxAxisPointsWithoutValues = int64_t{1} << 20;

    static std::shared_ptr<const Component> EmptyComponent()
    {
        static const std::shared_ptr<const Component> empty = std::make_shared<const Component>();
        return empty;
    }

    Point3d m_origin;
    Point3d m_far;
    int m_intervals[3] = {0, 0, 0};
    float m_spacing[3] = {0.0f, 0.0f, 0.0f};
    float m_angles[3] = {90.0f, 90.0f, 90.0f};
    std::vector<float> m_axis[3];
    int64_t m_numPoints = 1;
    std::vector<std::shared_ptr<const Component>> m_components;
    std::vector<uint32_t> m_words;
};

} // namespace Orlun_MolecularDataModel
