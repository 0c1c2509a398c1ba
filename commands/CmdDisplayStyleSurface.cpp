/*
 * Applies a surface display command to the applicable solid surfaces and reads back their values
 * for a dialog. Execute writes the defined style, then either a colour marked with the Custom
 * scheme or a non-empty scheme, then transparency, wire mesh and probe radius, each only when it
 * is defined. SetInitialValues takes the scheme list from the first surface in the whole tree and
 * the style, colour and scheme from the first applicable surface. It takes the remaining values
 * only when every applicable surface shares them.
 */
#include "commands/CmdDisplayStyleSurface.h"

#include "commands/ScriptWords.h"
#include "datamodel/graphics/SolidSurface.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <cmath>

using namespace Orlun_MolecularDataModel;

namespace {

// Indexed by style number, so "Soft" parses to 2.
const char* const surfaceStyleWords[] = {"None", "Solvent", "Soft", "VDW"};
// Marks a surface whose colour came from an explicit colour rather than a named scheme.
// SetInitialValues does not offer it back as a scheme.
const char* const customScheme = "Custom";

} // namespace

CmdDisplayStyleSurface::CmdDisplayStyleSurface()
{
    SetStyle(1);
}

CmdDisplayStyleSurface::~CmdDisplayStyleSurface() = default;

Command* CmdDisplayStyleSurface::Create(const char* args)
{
    auto* command = new CmdDisplayStyleSurface;
    std::string word;
    std::string rest;
    ParseStyle(args, word, rest);
    if (ScriptWords::IsKeyword(word, "ColorScheme")) {
        // Everything after the keyword is the scheme name. No style word is read from such a line,
        // so the constructor's style 1 remains.
        command->SetScheme(rest);
        return command;
    }
    if (const long style = FindStyleWord(word, surfaceStyleWords); style >= 0)
        command->SetStyle(style);
    return command;
}

Command* CmdDisplayStyleSurface::Copy() const
{
    return new CmdDisplayStyleSurface(*this);
}

void CmdDisplayStyleSurface::SetProbeRadius(double radius)
{
    m_probeRadius = radius;
    m_probeRadiusDefined = true;
}

void CmdDisplayStyleSurface::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    m_transparentDefined = true;
}

void CmdDisplayStyleSurface::SetWireMesh(bool wireMesh)
{
    m_wireMesh = wireMesh;
    m_wireMeshDefined = true;
}

bool CmdDisplayStyleSurface::ValidateProbeRadius(double radius) const
{
    return GetProbeRadiusMinimum() <= radius && radius <= GetProbeRadiusMaximum();
}

Command::HowBadly CmdDisplayStyleSurface::WantsCheckpoint() const
{
    return wantsCheckpoint;
}

bool CmdDisplayStyleSurface::Execute(ChemDoc* doc)
{
    if (doc == nullptr)
        return true;
    OrdCollection surfaces;
    doc->GetTreeRoot()->GetApplicableObjects(surfaces, SolidSurface::classType);
    for (int i = 0; i < surfaces.GetSize(); ++i) {
        auto* surface = static_cast<SolidSurface*>(surfaces[i]);
        if (IsStyleDefined())
            surface->SetDisplayStyle(static_cast<int>(GetStyle()));
        if (IsColorDefined()) {
            surface->SetColor(GetColor());
            // Setting Custom records that the explicit colour, not a named scheme, is in force on
            // the surface.
            surface->SetColorScheme(customScheme);
        } else if (!GetScheme().empty()) {
            surface->SetColorScheme(GetScheme());
        }
        if (m_transparentDefined)
            surface->SetTransparent(m_transparent);
        if (m_wireMeshDefined)
            surface->SetDisplayAsWireMesh(m_wireMesh);
        if (m_probeRadiusDefined)
            surface->SetProbeRadius(m_probeRadius);
    }
    return true;
}

bool CmdDisplayStyleSurface::IsSuitable(const ChemDoc* doc) const
{
    return doc != nullptr && doc->GetTreeRoot()->CheckForObjects(FilterType(SolidSurface::classType, Filter::include));
}

void CmdDisplayStyleSurface::SetInitialValues(const TreeRoot* root)
{
    if (root == nullptr)
        return;
    // The scheme list comes from the first surface found in the tree, which need not be an
    // applicable one. With no surface the list is left as it was.
    const Object* firstInTree = root->FindDescendent(FilterType(SolidSurface::classType, Filter::include));
    if (firstInTree != nullptr)
        firstInTree->GetColorSchemes(GetSchemeList());
    OrdCollection surfaces;
    // The applicable-object query only reads the tree.
    const int count = const_cast<TreeRoot*>(root)->GetApplicableObjects(surfaces, SolidSurface::classType);
    if (count == 0) {
        // No surface: the style is defined as -1, the colour as white.
        SetStyle(-1);
        SetColor(Color::White());
        return;
    }
    const auto* first = static_cast<const SolidSurface*>(surfaces[0]);
    const double probeRadius = first->GetProbeRadius();
    const bool transparent = first->GetTransparent();
    const bool wireMesh = first->GetDisplayAsWireMesh();
    bool sameProbeRadius = true;
    bool sameTransparent = true;
    bool sameWireMesh = true;
    for (int i = 1; i < count; ++i) {
        const auto* surface = static_cast<const SolidSurface*>(surfaces[i]);
        // Probe radii within 0.01 of the first count as shared; for example, 1.40 and 1.405 match.
        sameProbeRadius = sameProbeRadius && std::fabs(surface->GetProbeRadius() - probeRadius) <= 0.01;
        sameTransparent = sameTransparent && surface->GetTransparent() == transparent;
        sameWireMesh = sameWireMesh && surface->GetDisplayAsWireMesh() == wireMesh;
    }
    // The style and colour come from the first surface alone, whether or not the others agree.
    SetStyle(first->GetDisplayStyle());
    if (sameProbeRadius)
        SetProbeRadius(probeRadius);
    if (sameTransparent)
        SetTransparent(transparent);
    if (sameWireMesh)
        SetWireMesh(wireMesh);
    SetColor(first->GetColor());
    const std::string scheme = first->GetColorScheme();
    // A Custom scheme is not defined back, so the command keeps the explicit colour instead of a
    // scheme.
    if (!scheme.empty() && !ScriptWords::IsKeyword(scheme, customScheme))
        SetScheme(scheme);
}
