/*
 * Parses an anchor point and a text, and when run creates a ScreenAnnotation under the tree root,
 * clears the selection and selects only the new annotation.
 */
#include "commands/CmdAnnotation.h"

#include "commands/ScriptWords.h"
#include "datamodel/graphics/ScreenAnnotation.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdAnnotation::CmdAnnotation(const std::string& text, const Point3d& anchor) : m_anchor(anchor), m_text(text) {}

Command* CmdAnnotation::Create(const char* args)
{
    std::string rest = args != nullptr ? args : "";
    double xyz[3] = {0.0, 0.0, 0.0};
    // A coordinate that is not a number stays 0, as a blank-separated point reads.
    for (double& value : xyz)
        ScriptWords::ToNumber(ScriptWords::NextWord(rest), value);
    // The text is whatever remains after the three number words; for example, "1 2 3 Label" gives
    // the anchor (1, 2, 3).
    return new CmdAnnotation(ScriptWords::RestOfLine(rest), Point3d(xyz[0], xyz[1], xyz[2]));
}

Command* CmdAnnotation::Copy() const
{
    return new CmdAnnotation(*this);
}

bool CmdAnnotation::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    TreeRoot& root = *doc->GetTreeRoot();
    // Do fails when no annotation results.
    ScreenAnnotation* annotation = ScreenAnnotation::Create(&root, m_text, m_anchor);
    if (annotation == nullptr)
        return false;
    // Everything is unselected first, so the annotation becomes the only selected object.
    root.UnSelect(true);
    annotation->Select(false);
    return true;
}

std::string CmdAnnotation::GetName() const
{
    return "Annotation";
}
