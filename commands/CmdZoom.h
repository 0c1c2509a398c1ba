#pragma once
// Sets the document's view size. A size that is not a finite positive number
// would leave nothing to see: Do refuses it.

#include "datamodel/objects/Command.h"

class CmdZoom : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdZoom() = default;
    explicit CmdZoom(float viewSize);
    CmdZoom(const CmdZoom& other) = default;
    CmdZoom& operator=(const CmdZoom& other) = default;

    // The "zoom" line: the whole rest of the line is the size (0, which Do
    // refuses, when it is no number).
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Zoom"; }
    UpdateHint GetUpdateHint() const override { return updateDisplayListsAndViewMatrix; }
    // A zoom: the newer size replaces this one.
    bool Merge(const Command* other) override;

    float GetViewSize() const { return m_viewSize; }

private:
    float m_viewSize = 10.0f;
};
