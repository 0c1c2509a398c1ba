#pragma once
// Turns the selected objects about the screen axes through their centre, or,
// with nothing selected, each molecule about its own centre. The rotation is
// made once from the angles, in view space; every run applies it about the
// centre as it finds it then, so a run again, a copy and a merged drag all
// give the same positions (to rounding). Only the objects whose position is
// their own (atoms, annotations) turn and give the centre: a turn leaves that
// centre in place, where a bond's midpoint or a molecule's centre would move
// when only part of its atoms turn; those follow their atoms. A drag's steps
// merge into one command.

#include "core/Matrix4x4.h"
#include "core/Point3d.h"
#include "datamodel/objects/Command.h"

namespace Orlun_MolecularDataModel {
class OrdCollection;
}

class CmdRotateSelection : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Matrix4x4 = Orlun_MolecularDataModel::Matrix4x4;
    using OrdCollection = Orlun_MolecularDataModel::OrdCollection;
    using Point3d = Orlun_MolecularDataModel::Point3d;

    CmdRotateSelection();
    // Degrees about the screen x, y and z axes, applied in that order.
    CmdRotateSelection(float x, float y, float z, bool flag);
    CmdRotateSelection(const CmdRotateSelection& other) = default;
    CmdRotateSelection& operator=(const CmdRotateSelection& other) = default;
    ~CmdRotateSelection() override;

    // The "rotateselection" line: three angles, each reduced into
    // -360 .. 360 keeping its sign; a word that is no number gives 0.
    static Command* Create(const char* args);

    Command* Copy() const override;
    // False when nothing is selected and the tree holds no molecule.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // Takes over a newer selection rotation: its turn after this one's.
    bool Merge(const Command* other) override;

    Point3d GetAngles() const { return Point3d(m_x, m_y, m_z); }
    bool GetFlag() const { return m_flag; }

protected:
    // The model-space transform of the turn about the centre of the objects
    // (the active ones that turn), in the document's view. The angles are those of the command,
    // whose rotation is kept made.
    virtual void CreateTransform(const ChemDoc* doc, const OrdCollection& objects, const Point3d& angles);
    // Applies the last transform made to the objects.
    virtual bool RotateCollection(const ChemDoc* doc, const OrdCollection& objects) const;

private:
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
    // The view-space rotation of the angles, about the origin; runs never change it.
    Matrix4x4 m_rotation{Matrix4x4::IdentityMatrix};
    // Stored, copied and merged for callers; not used here.
    bool m_flag = false;
    // Made by CreateTransform for the objects at hand.
    Matrix4x4 m_transform{Matrix4x4::IdentityMatrix};
};
