#pragma once
// Adds a screen annotation, a text anchored at a 3-D point, below the tree
// root and leaves it the only selected object.

#include "core/Point3d.h"
#include "datamodel/objects/Command.h"

#include <string>

class CmdAnnotation : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Point3d = Orlun_MolecularDataModel::Point3d;

    CmdAnnotation(const std::string& text, const Point3d& anchor);

    // Three numbers, the anchor, then the rest of the line as the text.
    static Command* Create(const char* args);

    Command* Copy() const override;
    // False when no annotation could be made.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

    const Point3d& GetAnchor() const { return m_anchor; }
    const std::string& GetText() const { return m_text; }

private:
    Point3d m_anchor;
    std::string m_text;
};
