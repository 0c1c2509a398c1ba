/*
 * Makes zoom commands from script text and applies them: Create turns the trimmed argument into a
 * size, Do passes a finite positive size to the document's SetViewSize, and Merge copies a later
 * zoom's size over this one.
 */
#include "commands/CmdZoom.h"

#include "commands/ScriptWords.h"
#include "datamodel/objects/ChemDoc.h"

#include <cmath>

using namespace Orlun_MolecularDataModel;

CmdZoom::CmdZoom(float viewSize) : m_viewSize(viewSize) {}

Command* CmdZoom::Create(const char* args)
{
    std::string text = args != nullptr ? args : "";
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    // Stays 0.0, which Do rejects, when ToNumber leaves it unset.
    double size = 0.0;
    ScriptWords::ToNumber(text, size);
    return new CmdZoom(static_cast<float>(size));
}

Command* CmdZoom::Copy() const
{
    return new CmdZoom(*this);
}

bool CmdZoom::Do(ChemDoc* doc)
{
    if (doc == nullptr || !std::isfinite(m_viewSize) || m_viewSize <= 0.0f)
        return false;
    doc->SetViewSize(m_viewSize);
    return true;
}

bool CmdZoom::Merge(const Command* other)
{
    if (other == nullptr || other->GetName() != GetName())
        return false;
    const auto* newer = dynamic_cast<const CmdZoom*>(other);
    if (newer == nullptr)
        return false;
    m_viewSize = newer->m_viewSize;
    return true;
}
