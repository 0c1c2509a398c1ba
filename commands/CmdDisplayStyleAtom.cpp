/*
 * Applies an atom display style, a colour or colour scheme, and a CPK scale, ball size and stick
 * radius to the applicable atoms, and reads the values they share back for a dialog. The three
 * sizes carry their own defined flags. Execute also writes any defined size as the class-wide
 * Atom3d default before it touches an atom, clamped to what an atom stores. SetInitialValues
 * compares every atom to the first, with sizes matching within a hundredth, and defines only what
 * all of them share.
 */
#include "commands/CmdDisplayStyleAtom.h"

#include "commands/ScriptWords.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <algorithm>
#include <cmath>

using namespace Orlun_MolecularDataModel;

namespace {

// What an atom's byte of hundredths holds.
float AtomSizeOf(float size)
{
    // Out-of-range values are clamped to the limits, not rejected: 3.0 becomes 2.55 and -1 becomes
    // 0.
    return std::clamp(size, 0.0f, 2.55f);
}

bool Within(double value, double minimum, double maximum)
{
    return minimum <= value && value <= maximum;
}

bool SameSize(float a, float b)
{
    // A hundredth, the step an atom stores: 0.505 matches 0.50, but 0.52 does not.
    return std::fabs(a - b) <= 0.01f;
}

// The keywords of the script line, by style number.
const char* const atomStyleWords[] = {
    "Off", "Line", "Stick", "BallandStick", "CPK", "Polyhedron", "LineSingle", "StickSingle",
    "BallandStickSingle", "ScaledBallAndStick", "ScaledBallAndStickSingle"};

} // namespace

CmdDisplayStyleAtom::~CmdDisplayStyleAtom() = default;

Command* CmdDisplayStyleAtom::Create(const char* args)
{
    auto* command = new CmdDisplayStyleAtom;
    std::string word;
    std::string rest;
    ParseStyle(args, word, rest);
    // After "ColorScheme", the rest is the scheme even when empty. An empty name leaves the scheme
    // undefined and, through the base SetScheme, undefines the colour.
    if (ScriptWords::IsKeyword(word, "ColorScheme")) {
        command->SetScheme(rest);
        return command;
    }
    // An unknown word gives a command with nothing defined.
    if (const long style = FindStyleWord(word, atomStyleWords); style >= 0)
        command->SetStyle(style);
    return command;
}

Command* CmdDisplayStyleAtom::Copy() const
{
    return new CmdDisplayStyleAtom(*this);
}

void CmdDisplayStyleAtom::SetCPKScale(float scale)
{
    // No range check is made here; the Validate methods are separate, and Execute clamps the value
    // when it applies it.
    m_cpkScale = scale;
    m_cpkScaleDefined = true;
}

void CmdDisplayStyleAtom::SetBallSize(float size)
{
    m_ballSize = size;
    m_ballSizeDefined = true;
}

void CmdDisplayStyleAtom::SetStickSize(float size)
{
    m_stickSize = size;
    m_stickSizeDefined = true;
}

bool CmdDisplayStyleAtom::ValidateCPKScale(double scale) const
{
    return Within(scale, GetCPKScaleMinimum(), GetCPKScaleMaximum());
}

bool CmdDisplayStyleAtom::ValidateBallSize(double size) const
{
    return Within(size, GetBallSizeMinimum(), GetBallSizeMaximum());
}

bool CmdDisplayStyleAtom::ValidateStickSize(double size) const
{
    return Within(size, GetStickSizeMinimum(), GetStickSizeMaximum());
}

bool CmdDisplayStyleAtom::Execute(ChemDoc* doc)
{
    // The defaults change before the document is checked, so they apply even with a null document
    // or no atoms.
    if (m_cpkScaleDefined)
        Atom3d::SetCPKScaleDefault(AtomSizeOf(m_cpkScale));
    if (m_ballSizeDefined)
        Atom3d::SetBallSizeDefault(AtomSizeOf(m_ballSize));
    if (m_stickSizeDefined)
        Atom3d::SetStickRadiusDefault(AtomSizeOf(m_stickSize));
    if (doc == nullptr)
        return true;
    OrdCollection atoms;
    if (doc->GetTreeRoot()->GetApplicableObjects(atoms, Atom::classType) == 0)
        return true;
    const bool styleDefined = IsStyleDefined();
    const int style = static_cast<int>(GetStyle());
    const bool colorDefined = IsColorDefined();
    const Color color = GetColor();
    // An explicit colour beats the scheme, so an atom never gets both.
    const bool schemeDefined = !colorDefined && IsSchemeDefined();
    const std::string scheme = GetScheme();
    const int count = atoms.GetSize();
    for (int i = 0; i < count; ++i) {
        auto* atom = static_cast<Atom*>(atoms[i]);
        if (styleDefined)
            atom->SetDisplayStyle(style);
        if (m_cpkScaleDefined)
            atom->SetCPKScale(AtomSizeOf(m_cpkScale));
        if (m_ballSizeDefined)
            atom->SetBallSize(AtomSizeOf(m_ballSize));
        if (m_stickSizeDefined)
            atom->SetStickRadius(AtomSizeOf(m_stickSize));
        if (colorDefined)
            atom->SetColor(color);
        else if (schemeDefined)
            atom->SetColorScheme(scheme);
    }
    return true;
}

bool CmdDisplayStyleAtom::IsSuitable(const ChemDoc* doc) const
{
    return doc != nullptr && doc->GetTreeRoot()->CheckForObjects(FilterType(Atom::classType, Filter::include));
}

void CmdDisplayStyleAtom::SetInitialValues(const TreeRoot* root)
{
    if (root == nullptr)
        return;
    // The scheme list is built before the atom check, so it is filled even when no atom applies.
    MakeSchemeList(root, Atom::classType, Atom3d::classType);
    OrdCollection atoms;
    // The applicable-object query only reads the tree.
    if (const_cast<TreeRoot*>(root)->GetApplicableObjects(atoms, Atom::classType) == 0)
        return;
    const auto* first = static_cast<const Atom*>(atoms[0]);
    const int style = first->GetDisplayStyle();
    const float cpkScale = first->GetCPKScale();
    const float ballSize = first->GetBallSize();
    const float stickSize = first->GetStickRadius();
    const Color color = first->GetColor();
    bool sameStyle = true;
    bool sameCPKScale = true;
    bool sameBallSize = true;
    bool sameStickSize = true;
    bool sameColor = true;
    const int count = atoms.GetSize();
    // The loop compares each atom to the first and stops early once no value can still be shared.
    // Sizes that differ by a hundredth from the first atom count as the same, even if they differ
    // by more between themselves.
    for (int i = 1; i < count && (sameStyle || sameCPKScale || sameBallSize || sameStickSize || sameColor); ++i) {
        const auto* atom = static_cast<const Atom*>(atoms[i]);
        sameStyle = sameStyle && atom->GetDisplayStyle() == style;
        sameCPKScale = sameCPKScale && SameSize(atom->GetCPKScale(), cpkScale);
        sameBallSize = sameBallSize && SameSize(atom->GetBallSize(), ballSize);
        sameStickSize = sameStickSize && SameSize(atom->GetStickRadius(), stickSize);
        sameColor = sameColor && atom->GetColor() == color;
    }
    if (sameStyle)
        SetStyle(style);
    if (sameCPKScale)
        SetCPKScale(cpkScale);
    if (sameBallSize)
        SetBallSize(ballSize);
    if (sameStickSize)
        SetStickSize(stickSize);
    // The colour must match exactly. The scheme is never read from the atoms.
    if (sameColor)
        SetColor(color);
}
