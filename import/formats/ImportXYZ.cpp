#include "import/formats/ImportXYZ.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/DescendentIterator.h"
#include "import/formats/CTextArchiveParser.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

constexpr int lineLimit = 255;
// The longest molecule label taken from a comment line.
constexpr size_t labelLength = 79;
// The longest element symbol word kept; longer ones name no element anyway.
constexpr size_t symbolLength = 15;

bool IsBlank(const std::string& line)
{
    return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The next line that is not blank; false at the end of the data.
bool ReadCountLine(CTextArchiveParser& parser, std::string& line)
{
    while (parser.ReadString(line, lineLimit)) {
        if (!IsBlank(line))
            return true;
    }
    return false;
}

} // namespace

// A symbol and three finite numbers, each written whole; more fields may follow.
bool ImportXYZ::ParseAtomLine(std::string_view line, std::string& symbol, Point3d& position)
{
    symbol = ScanWord(line, symbolLength);
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    if (symbol.empty() || !ScanReal(line, x) || !ScanReal(line, y) || !ScanReal(line, z))
        return false;
    // Positions are kept in single precision.
    constexpr double largest = std::numeric_limits<float>::max();
    if (std::fabs(x) > largest || std::fabs(y) > largest || std::fabs(z) > largest)
        return false;
    position = Point3d(x, y, z);
    return true;
}

namespace {

void WriteText(CArchive& ar, const std::string& text)
{
    ar.Write(text.data(), static_cast<unsigned>(text.size()));
}

} // namespace

bool ImportXYZ::Import(CArchive& ar, Object* parent)
{
    try {
        CTextArchiveParser parser(ar);
        std::string line;
        if (!ReadCountLine(parser, line)) {
            SetErrorMessage("End of file reached.");
            return false;
        }
        std::vector<Molecule*> molecules;
        do {
            std::string_view countText = line;
            int count = 0;
            if (!ScanInteger(countText, count) || count < 0) {
                SetErrorMessage("Unrecognizable XYZ file format (nLines).");
                return false;
            }
            auto* molecule = new Molecule(parent);
            molecules.push_back(molecule);
            // Read whole, so that a long comment does not spill into the atoms.
            std::string comment;
            parser.ReadString(comment);
            std::string_view commentText = comment;
            molecule->SetLabel(std::string(ScanWord(commentText, labelLength)));

            for (int id = 1; id <= count; ++id) {
                std::string symbol;
                Point3d position;
                if (!parser.ReadString(line, lineLimit) || !ParseAtomLine(line, symbol, position)) {
                    SetErrorMessage("Unrecognizable XYZ file format (Atom).");
                    return false;
                }
                auto* atom = new Atom3d(molecule, symbol.c_str());
                atom->SetID(id);
                atom->SetLabel(symbol + std::to_string(id));
                atom->SetXYZ(position);
            }
        } while (ReadCountLine(parser, line));

        for (Molecule* molecule : molecules)
            Atom::ConstructBonds(molecule);
        PostProcess(parent);
        return true;
    } catch (const CException& e) {
        SetErrorMessage(e.GetMessage());
        return false;
    }
}

bool ImportXYZ::Export(CArchive& ar, Object* root)
{
    if (RefuseAtomsOutside(root, {Molecule::classType}))
        return false;
    // Checked before anything is written: the reader refuses such a number.
    DescendentIterator atomCheck(root, Atom3d::classType, false);
    for (Object* atom = atomCheck.GetNext(); atom != nullptr; atom = atomCheck.GetNext()) {
        const Point3d position = static_cast<const Atom3d*>(atom)->GetXYZ();
        if (!std::isfinite(position.GetX()) || !std::isfinite(position.GetY()) || !std::isfinite(position.GetZ())) {
            SetErrorMessage("An atom has a coordinate that is not a finite number.");
            return false;
        }
    }
    DescendentIterator moleculeWalk(root, Molecule::classType, false);
    for (Object* molecule = moleculeWalk.GetNext(); molecule != nullptr; molecule = moleculeWalk.GetNext()) {
        // A molecule inside another is written with it, not twice.
        if (molecule->HasAncestor(Molecule::classType))
            continue;
        std::vector<const Atom3d*> atoms;
        DescendentIterator atomWalk(molecule, Atom3d::classType, false);
        for (Object* atom = atomWalk.GetNext(); atom != nullptr; atom = atomWalk.GetNext())
            atoms.push_back(static_cast<const Atom3d*>(atom));

        // The label is one line: a line break in it would end the comment.
        std::string label = molecule->GetLabel();
        std::replace_if(label.begin(), label.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        WriteText(ar, NumberText::Format("%d\n", static_cast<int>(atoms.size())));
        WriteText(ar, (label.empty() ? std::string("NoName") : label) + "  0.000000\n");
        for (const Atom3d* atom : atoms) {
            const Point3d position = atom->GetXYZ();
            WriteText(ar, NumberText::Format("%s %7.4f %7.4f %7.4f\n", atom->GetElementSymbol().c_str(), position.GetX(),
                                             position.GetY(), position.GetZ()));
        }
    }
    return true;
}

} // namespace Orlun_MolecularDataModel
