#pragma once
// A regular 3-D grid of samples: an origin, interval counts and spacings along
// x, y and z, three cell angles and one or more value components, each with
// one value per grid point. Point (x, y, z) is at index
// x * (ny + 1)(nz + 1) + y * (nz + 1) + z of every component.

#include "core/Point3d.h"

#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel {

template <class T>
class NComponentVolume {
public:
    using Component = std::vector<T>;

    explicit NComponentVolume(int components = 0)
        : m_components(components > 0 ? components : 0), m_words(m_components.size(), 0)
    {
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
        for (Component& component : m_components)
            component.assign(static_cast<size_t>(m_numPoints), T());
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
    const Component& GetComponent(int index) const { return m_components[index]; }
    // Copies the values in, the component taking the array's length; an
    // index past the last component adds components up to it.
    void SetComponent(int index, const Component& values)
    {
        if (index < 0)
            return;
        if (static_cast<size_t>(index) >= m_components.size())
            m_components.resize(static_cast<size_t>(index) + 1);
        m_components[index] = values;
    }
    void CopyComponents(const std::vector<Component>& components) { m_components = components; }

    // One word per component, kept and copied without meaning.
    const std::vector<uint32_t>& GetWords() const { return m_words; }
    void SetWords(const std::vector<uint32_t>& words) { m_words = words; }

private:
    Point3d m_origin;
    Point3d m_far;
    int m_intervals[3] = {0, 0, 0};
    float m_spacing[3] = {0.0f, 0.0f, 0.0f};
    float m_angles[3] = {90.0f, 90.0f, 90.0f};
    std::vector<float> m_axis[3];
    int64_t m_numPoints = 1;
    std::vector<Component> m_components;
    std::vector<uint32_t> m_words;
};

} // namespace Orlun_MolecularDataModel
