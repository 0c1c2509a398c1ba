#pragma once
// The bases of every display-list primitive. Each carries the pick ID of the
// object it draws, 0 for geometry that cannot be picked. Lit primitives are
// shaded by the renderer and add a material and a representation; unlit ones
// are drawn flat. Primitives are small values copied into the display list.

#include <cstdint>

class CArchive;

namespace Orlun_MolecularDataModel {

class GraphicsPrimitive {
public:
    GraphicsPrimitive() = default;
    explicit GraphicsPrimitive(unsigned int id) : m_ID(id) {}
    GraphicsPrimitive(const GraphicsPrimitive&) = default;
    GraphicsPrimitive& operator=(const GraphicsPrimitive&) = default;
    virtual ~GraphicsPrimitive() = default;

    unsigned int GetID() const { return m_ID; }
    void SetID(unsigned int id) { m_ID = id; }

    // The ID as a 32-bit unsigned.
    void Serialize(CArchive& ar);

protected:
    // True for object schema 7 or more; an unset schema counts as older.
    static bool HasSchema7(const CArchive& ar);

    uint32_t m_ID = 0;
};

class LitPrimitive : public GraphicsPrimitive {
public:
    // Materials are carried and stored as numbers; none draws differently yet.
    enum Material : int32_t { DefaultMaterial = 0 };
    enum Representation : int32_t {
        Solid = 0,
        // Each triangle of a mesh drawn as its outline, unlit.
        Wire = 1,
    };

    LitPrimitive() = default;
    explicit LitPrimitive(unsigned int id) : GraphicsPrimitive(id) {}

    Material GetMaterial() const { return m_material; }
    void SetMaterial(Material material) { m_material = material; }
    Representation GetRepresentation() const { return m_representation; }
    void SetRepresentation(Representation representation) { m_representation = representation; }

    // ID, material, representation; the representation is read only from
    // object schema 7 on.
    void Serialize(CArchive& ar);

protected:
    Material m_material = DefaultMaterial;
    Representation m_representation = Solid;
};

class UnlitPrimitive : public GraphicsPrimitive {
public:
    UnlitPrimitive() = default;
    explicit UnlitPrimitive(unsigned int id) : GraphicsPrimitive(id) {}
};

} // namespace Orlun_MolecularDataModel
