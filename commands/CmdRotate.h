#pragma once
// Turns the view: the model matrix M becomes M x R. With the absolute flag the
// view's own rotation is taken out first, so R becomes the whole rotation.

#include "core/Matrix4x4.h"
#include "datamodel/objects/Command.h"

class CmdRotate : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    using Matrix4x4 = Orlun_MolecularDataModel::Matrix4x4;

    // The identity, relative: a rotation that changes nothing.
    CmdRotate();
    // R = Rx(x) Ry(y) Rz(z), angles in degrees.
    CmdRotate(float x, float y, float z, int absolute);
    CmdRotate(const Matrix4x4& rotation, int absolute);
    CmdRotate(const CmdRotate& other) = default;
    CmdRotate& operator=(const CmdRotate& other) = default;

    // The "rotate" line: three angles (0 for a word that is no number), each
    // reduced modulo 360 keeping its sign, and "true" for absolute. The second
    // angle is negated, as the scripts' y axis points the other way.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Rotate"; }
    UpdateHint GetUpdateHint() const override { return updateViewMatrix; }
    // A rotation of the same absolute flag: relative ones multiply, the newer
    // absolute one replaces the older.
    bool Merge(const Command* other) override;

    const Matrix4x4& GetRotation() const { return m_rotation; }
    int GetAbsolute() const { return m_absolute; }

private:
    Matrix4x4 m_rotation;
    int m_absolute = 0;
};
