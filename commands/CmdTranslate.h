#pragma once
// Shifts the view: the model matrix M becomes M x T(x, y, z).

#include "core/Point3d.h"
#include "datamodel/objects/Command.h"

class CmdTranslate : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdTranslate() = default;
    CmdTranslate(float x, float y, float z);
    explicit CmdTranslate(const Orlun_MolecularDataModel::Point3d& offset);
    CmdTranslate(const CmdTranslate& other) = default;
    CmdTranslate& operator=(const CmdTranslate& other) = default;

    // The "translate" line: three offsets, 0 for a word that is no number.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Translate"; }
    UpdateHint GetUpdateHint() const override { return updateViewMatrix; }
    // A view translation: the offsets add up, unless their sum overflows.
    bool Merge(const Command* other) override;

private:
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
};
