#pragma once
// Copies a whole view (model matrix and view size) into a document, so that
// several windows show the same view.

#include "core/Matrix4x4.h"
#include "datamodel/objects/Command.h"

class CmdSyncView : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Matrix4x4 = Orlun_MolecularDataModel::Matrix4x4;

    // The identity and the default view size.
    CmdSyncView();
    CmdSyncView(const Matrix4x4& matrix, float viewSize);
    CmdSyncView(const CmdSyncView& other) = default;
    CmdSyncView& operator=(const CmdSyncView& other) = default;

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Sync View"; }
    UpdateHint GetUpdateHint() const override { return updateViewMatrix; }
    // A view synchronisation: the newer matrix and size replace these.
    bool Merge(const Command* other) override;

private:
    Matrix4x4 m_matrix;
    float m_viewSize;
};
