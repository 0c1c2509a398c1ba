/*
 * Turns a document tree into text, one line per node in depth-first order, and compares two such
 * texts. AppendDescription writes each node's common state, then AppendChemistry and
 * AppendGraphics add the fields of the classes the node passes. Describe wraps this for a single
 * node or a whole document, and the document form adds the view's matrix and size. FirstDifference
 * and SameWithin both read texts that Describe made: the first shows where two texts part, the
 * second accepts numbers that differ only by rounding.
 */
#pragma once
// Test support: what a document holds, object by object in tree order, as
// text, to tell whether two documents hold the same. Their native streams
// cannot be compared: they hold the objects' identifiers, which a copy never
// shares. The text holds everything else a command can change.

#include "core/Matrix4x4.h"
#include "core/Point3d.h"
#include "datamodel/crystal/Cell.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/graphics/Annotation.h"
#include "datamodel/graphics/DecoratedAnnotation.h"
#include "datamodel/graphics/SolidSurface.h"
#include "datamodel/graphics/Surface.h"
#include "datamodel/graphics/TextBoxAnnotation.h"
#include "datamodel/graphics/TextStringAnnotation.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/monitors/TupleMonitor.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/Geometric2d.h"
#include "datamodel/objects/Object.h"
#include "datamodel/objects/ObjectProperty.h"
#include "datamodel/objects/TreeRoot.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace DocumentText {

using namespace Orlun_MolecularDataModel;

// What the editing commands change: elements, charges, bond types, cells.
inline void AppendChemistry(const TreeNode& node, std::string& text)
{
    // The charge is written as its numerator and denominator, not as one number, so the text
    // carries no rounding.
    if (node.IsA(Atom::classType)) {
        const auto& atom = static_cast<const Atom&>(node);
        const Rational charge = atom.GetFormalCharge();
        text += " element=" + std::to_string(atom.GetAtomicNumber()) +
                " charge=" + std::to_string(charge.GetNumerator()) + "/" + std::to_string(charge.GetDenominator()) +
                " hybridization=" + std::to_string(atom.GetHybridization());
        // The ChiralityPlus mark is written only when GetProperty finds it, so an atom without it
        // gets no mark word at all, not mark=0.
        int32_t mark = 0;
        if (atom.GetProperty("ChiralityPlus", mark))
            text += " mark=" + std::to_string(mark);
    }
    if (node.IsA(Bond::classType)) {
        const auto& bond = static_cast<const Bond&>(node);
        text += " bond=" + std::to_string(bond.GetType()) + " wedge=" + std::to_string(bond.GetWedge());
    }
    if (node.IsA(Cell::classType)) {
        // A cell with no symmetry adds nothing, so no null pointer is read.
        const Symmetry* symmetry = static_cast<const Cell&>(node).GetSymmetry();
        if (symmetry != nullptr)
            text += " symmetry=" + symmetry->GetName() + ":" + std::to_string(symmetry->GetQualifier()) + ":" +
                    std::to_string(symmetry->GetChoice());
    }
}

// What the drawing commands change: annotations' places and fonts, surfaces.
inline void AppendGraphics(const TreeNode& node, std::string& text)
{
    // Each check is a separate if, so a node that passes several IsA tests gets the fields of
    // each, in this order.
    if (node.IsA(Geometric2d::classType)) {
        const Point2d p = static_cast<const Geometric2d&>(node).GetXY();
        text += " xy=" + std::to_string(p.GetX()) + "," + std::to_string(p.GetY());
    }
    if (node.IsA(Annotation::classType)) {
        const auto& annotation = static_cast<const Annotation&>(node);
        text += " font=" + std::to_string(annotation.GetFont()) + "," + std::to_string(annotation.GetFontSize());
    }
    if (node.IsA(DecoratedAnnotation::classType)) {
        const auto& decorated = static_cast<const DecoratedAnnotation&>(node);
        text += " line=" + std::to_string(decorated.GetLineWidth()) + (decorated.GetIsOutlined() ? " outlined" : "") +
                " fill=" + std::to_string(decorated.GetFillColor().GetRGB()) + (decorated.GetIsFilled() ? " filled" : "");
    }
    // If this node also passes the Annotation test, its line carries two font entries: the
    // annotation's font, then this family.
    if (node.IsA(TextStringAnnotation::classType)) {
        const auto& textString = static_cast<const TextStringAnnotation&>(node);
        text += " font=" + std::to_string(textString.GetFontFamily()) + "," + std::to_string(textString.GetFontSize());
    }
    if (node.IsA(TextBoxAnnotation::classType))
        text += " box=" + std::to_string(static_cast<const TextBoxAnnotation&>(node).GetBoxWidth());
    if (node.IsA(Surface::classType)) {
        const auto& surface = static_cast<const Surface&>(node);
        // Surface flags are written only when set, so an unset flag leaves no word.
        text += surface.GetTransparent() ? " transparent" : "";
        text += surface.GetDisplayAsWireMesh() ? " wiremesh" : "";
    }
    if (node.IsA(TupleMonitor::classType))
        text += static_cast<const TupleMonitor&>(node).GetDisplayLines() ? " lines" : "";
    if (node.IsA(SolidSurface::classType))
        text += " probe=" + std::to_string(static_cast<const SolidSurface&>(node).GetProbeRadius());
}

// Appends a line per node of the subtree to text: one growing string, since a
// string per subtree would copy each line once per level above it.
inline void AppendDescription(const TreeNode& node, std::string& text)
{
    // The invariant comes first, then the class name. The state flags follow, each written only
    // when it differs from the usual: selected, invisible, clipped or inactive.
    text += node.GetInvariant();
    text += " ";
    text += node.GetClassName();
    text += node.IsSelected() ? " selected" : "";
    text += node.IsVisible() ? "" : " invisible";
    text += node.IsClipped() ? " clipped" : "";
    text += node.IsObjectActive() ? "" : " inactive";
    if (node.IsA(Object::classType)) {
        const auto& object = static_cast<const Object&>(node);
        text += " label=" + object.GetLabel() + " id=" + std::to_string(object.GetID()) +
                " color=" + std::to_string(object.GetColor().GetRGB()) + " scheme=" + object.GetColorScheme() +
                " style=" + std::to_string(object.GetDisplayStyle());
        // User properties follow in the order GetUserProperties returns them, each as name=value,
        // with the value read back through GetPropertyAsString.
        ObjectProperty::Array properties;
        object.GetUserProperties(properties);
        for (const ObjectProperty& property : properties)
            text += " " + property.GetName() + "=" + object.GetPropertyAsString(property.GetName());
    }
    if (node.IsA(Geometric::classType)) {
        const Point3d p = static_cast<const Geometric&>(node).GetXYZ();
        text += " xyz=" + std::to_string(p.GetX()) + "," + std::to_string(p.GetY()) + "," + std::to_string(p.GetZ());
    }
    if (node.IsA(Atom3d::classType)) {
        const auto& atom = static_cast<const Atom3d&>(node);
        text += " sizes=" + std::to_string(atom.GetCPKScale()) + "," + std::to_string(atom.GetBallSize()) + "," +
                std::to_string(atom.GetStickRadius());
    }
    if (node.IsA(AminoAcidChain::classType))
        text += " size=" + std::to_string(static_cast<const AminoAcidChain&>(node).GetDisplaySize());
    // The chemistry and graphics fields close the node's line before any child is described.
    AppendChemistry(node, text);
    AppendGraphics(node, text);
    text += "\n";
    // Each child follows its parent, depth first, so the lines keep tree order.
    for (int i = 0; i < node.GetNumChildren(); ++i)
        AppendDescription(*node.GetChild(i), text);
}

inline std::string Describe(const TreeNode& node)
{
    std::string text;
    AppendDescription(node, text);
    return text;
}

inline std::string Describe(ChemDoc& doc)
{
    // After the tree come the document's 16 matrix values, then its view size and a stereo mark.
    std::string text = Describe(*doc.GetTreeRoot());
    const double* matrix = *doc.GetMatrix();
    for (int i = 0; i < 16; ++i)
        text += std::to_string(matrix[i]) + " ";
    return text + "size=" + std::to_string(doc.GetViewSize()) + (doc.GetStereo() ? " stereo" : "");
}

// The first line where two descriptions differ, both sides; empty when equal.
inline std::string FirstDifference(const std::string& a, const std::string& b)
{
    size_t start = 0;
    while (start < a.size() && start < b.size()) {
        // Both searches start at the same offset, because every earlier line matched and so both
        // strings agree up to start. For example, with a = "x\ny" and b = "x\nz", the first lines
        // match, start becomes 2, and the second pass returns y against z.
        const size_t endA = a.find('\n', start);
        const size_t endB = b.find('\n', start);
        const std::string lineA = a.substr(start, endA == std::string::npos ? std::string::npos : endA - start);
        const std::string lineB = b.substr(start, endB == std::string::npos ? std::string::npos : endB - start);
        if (lineA != lineB)
            return lineA + "\n  against\n" + lineB;
        // A last line without a newline ends the walk.
        if (endA == std::string::npos)
            break;
        start = endA + 1;
    }
    // Reached when one text runs out first. For example, a = "x\n" and b = "x\ny" stop at start 2
    // with sizes 2 and 3, giving "one holds more".
    return a.size() == b.size() ? std::string() : "one holds more";
}

// Whether two descriptions hold the same, numbers within tolerance of each
// other: positions are floats, so a turn made in one step and the same turn
// made in several round apart.
inline bool SameWithin(const std::string& a, const std::string& b, double tolerance)
{
    // Splits on spaces, commas, equals signs and newlines and keeps empty words. So two texts
    // align word by word only when their separators fall alike.
    const auto tokens = [](const std::string& text) {
        std::vector<std::string> words;
        std::string word;
        for (const char c : text) {
            if (c == ' ' || c == ',' || c == '=' || c == '\n') {
                words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        words.push_back(word);
        return words;
    };
    const std::vector<std::string> wordsA = tokens(a);
    const std::vector<std::string> wordsB = tokens(b);
    // A different word count means a different structure, which no tolerance can excuse.
    if (wordsA.size() != wordsB.size())
        return false;
    for (size_t i = 0; i < wordsA.size(); ++i) {
        if (wordsA[i] == wordsB[i])
            continue;
        char* endA = nullptr;
        char* endB = nullptr;
        // A word counts as a number only when strtod uses all of it: "1.5" does, while "1.5x" and
        // "CA" do not.
        const double x = std::strtod(wordsA[i].c_str(), &endA);
        const double y = std::strtod(wordsB[i].c_str(), &endB);
        const bool numbers = !wordsA[i].empty() && !wordsB[i].empty() && *endA == '\0' && *endB == '\0';
        // The test is written as "not within" rather than "beyond", so a NaN difference fails.
        // With a tolerance of 1e-3, the words 1.000000 and 1.000400 pass, but 1.000000 and
        // 1.002000 do not.
        if (!numbers || !(std::fabs(x - y) <= tolerance))
            return false;
    }
    return true;
}

} // namespace DocumentText
