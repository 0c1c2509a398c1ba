#pragma once
// Moves the selected objects by a model-space offset and the selected screen
// annotations by a screen offset (or widens a selected text box by it), then
// places again the hydrogens of the moved atoms and of their neighbours when
// few objects moved. Of the selected 3-D objects only those whose position is
// their own move; bonds and groups follow their atoms. A drag's steps merge
// into one command.

#include "core/Point2d.h"
#include "core/Point3d.h"
#include "datamodel/objects/Command.h"

class CmdTranslateSelection : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Point2d = Orlun_MolecularDataModel::Point2d;
    using Point3d = Orlun_MolecularDataModel::Point3d;

    CmdTranslateSelection() = default;
    explicit CmdTranslateSelection(const Point3d& offset);
    CmdTranslateSelection(float x, float y, float z);
    CmdTranslateSelection(const CmdTranslateSelection& other) = default;
    CmdTranslateSelection& operator=(const CmdTranslateSelection& other) = default;
    ~CmdTranslateSelection() override;

    // The "translateselection" line: the x, y and z offset; a word that is no
    // number gives 0.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // Adds the offsets of a newer selection translation.
    bool Merge(const Command* other) override;

    void Set2DTranslation(float dx, float dy);
    // point is kept for callers; resizeTextBox: a selected text box is widened
    // by the x offset instead of moved.
    void Set2DTranslation(const Point2d& offset, const Point2d& point, bool resizeTextBox);

    Point3d GetOffset() const { return m_offset; }
    Point2d GetOffset2D() const { return m_offset2D; }

private:
    // From this many moved objects on, hydrogens are not placed again.
    static constexpr int manyObjects = 20;

    Point3d m_offset;
    Point2d m_offset2D;
    Point2d m_point2D;
    bool m_resizeTextBox = false;
};
