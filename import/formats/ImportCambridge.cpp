#include "import/formats/ImportCambridge.h"

#include "core/Matrix3x3.h"
#include "datamodel/crystal/Cell3d.h"
#include "datamodel/crystal/SymTableEntry.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/LatticeOffset.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/CTextArchiveParser.h"
#include "platform/CArchive.h"
#include "platform/CException.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// Columns of an entry; widths follow from the next field.
constexpr size_t nameWidth = 7;
constexpr size_t atomSlotWidth = 27;
constexpr int atomsPerLine = 3;
constexpr double coordinateScale = 100000.0;
constexpr size_t labelLength = 23;

bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view Trim(std::string_view text)
{
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// A fixed-width integer field: blank reads as 0, anything but a whole
// (signed) number fails.
bool FieldInteger(std::string_view field, int& value)
{
    field = Trim(field);
    if (field.empty()) {
        value = 0;
        return true;
    }
    if (field.front() == '+')
        field.remove_prefix(1);
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
}

int CeilDiv(int count, int per)
{
    return (count + per - 1) / per;
}

// The element of an atom label: its first character and, when the second is
// a letter, that one in lower case (CL1 gives Cl, C12 gives C).
std::string ElementOfLabel(std::string_view label)
{
    std::string symbol(label.substr(0, 1));
    if (label.size() > 1 && std::isalpha(static_cast<unsigned char>(label[1])))
        symbol += static_cast<char>(std::tolower(static_cast<unsigned char>(label[1])));
    return symbol;
}

} // namespace

bool ImportCambridge::IsFileType(const std::string& type) const
{
    return type == "csd" || type == "fdat" || type == "dat";
}

void ImportCambridge::AppendFileTypeFilter(std::vector<std::string>& types) const
{
    types.insert(types.end(), {"csd", "fdat", "dat"});
}

bool ImportCambridge::Import(CArchive& ar, Object* parent)
{
    // Read apart, so that a failure leaves parent as it was and the end
    // passes see only this file's cells.
    TreeRoot scratch;
    std::string messages;
    int read = 0;
    m_lineNumber = 0;
    try {
        CTextArchiveParser parser(ar);
        for (;;) {
            SetErrorMessage("");
            const bool imported = ImportMol(parser, &scratch);
            if (!GetErrorMessage().empty())
                messages += (messages.empty() ? "" : "\n") + GetErrorMessage();
            if (imported)
                ++read;
            else if (GetErrorMessage().empty())
                break; // the end of the data
        }
    } catch (const CException& e) {
        SetErrorMessage(e.GetMessage());
        return false;
    }
    if (read == 0) {
        SetErrorMessage(messages.empty() ? "The file holds no Cambridge entry." : messages);
        return false;
    }
    SetErrorMessage(messages);
    PostProcess(&scratch);
    scratch.MoveChildren(parent);
    return true;
}

bool ImportCambridge::ImportMol(CTextArchiveParser& parser, Object* parent)
{
    std::string header;
    if (!parser.ReadString(header) || IsBlank(header))
        return false;
    const int headerLine = ++m_lineNumber;
    const std::string name(ColumnText(header, 0, nameWidth));
    const std::string entry = "Entry \"" + name + "\" (line " + std::to_string(headerLine) + ")";
    const auto fail = [&](const std::string& why) {
        SetErrorMessage(entry + " left out: " + why);
        return false;
    };

    int lineCount = 0;
    int firstAtoms = 0;
    int secondAtoms = 0;
    int connections = 0;
    if (!FieldInteger(ColumnText(header, 24, 3), lineCount) || lineCount < 2) {
        // Without its length the entry's end is unknown: nothing after it
        // can be told apart.
        std::string rest;
        while (parser.ReadString(rest))
            ++m_lineNumber;
        return fail("its header gives no line count, so the rest of the file is not read.");
    }
    // The entry's lines are taken whole first, so that reading goes on
    // after them whatever they hold.
    std::vector<std::string> lines;
    std::string line;
    while (static_cast<int>(lines.size()) < lineCount - 1 && parser.ReadString(line)) {
        ++m_lineNumber;
        lines.push_back(line);
    }
    if (static_cast<int>(lines.size()) < lineCount - 1)
        return fail("the file ends within it.");
    if (!FieldInteger(ColumnText(header, 44, 3), firstAtoms) || !FieldInteger(ColumnText(header, 47, 3), secondAtoms) ||
        !FieldInteger(ColumnText(header, 53, 3), connections) || firstAtoms < 0 || secondAtoms < 0 || connections < 0)
        return fail("its header's counts do not read as numbers.");
    const int atomCount = firstAtoms + secondAtoms;
    if (atomCount == 0)
        return fail("it holds no atoms.");

    // The cell: six scaled integers, then a digit per parameter for its
    // number of decimals.
    const std::string& cellLine = lines[0];
    double parameters[6];
    for (int i = 0; i < 6; ++i) {
        int scaled = 0;
        const std::string_view digit = ColumnText(cellLine, 36 + static_cast<size_t>(i), 1);
        const int decimals = digit.empty() ? 0 : digit[0] - '0';
        if (!FieldInteger(ColumnText(cellLine, static_cast<size_t>(6 * i), 6), scaled) || decimals < 0 || decimals > 9)
            return fail("its cell line does not read as numbers.");
        parameters[i] = scaled / std::pow(10.0, decimals);
    }
    double* lengths = parameters;
    double* angles = parameters + 3;
    const std::string symbol(Trim(ColumnText(cellLine, 63, 7)));
    Cell3d* cell = MakeCell(parent, angles, lengths, symbol.c_str());
    if (cell == nullptr)
        return fail("its cell has no valid geometry.");
    // The table reads a symbol it does not know as P1: say so.
    if (cell->GetSymmetry()->GetTableNumber() == 1 && !SymTableEntry(symbol.c_str(), "", 0).IsNameFound())
        SetErrorMessage(entry + ": space group \"" + symbol + "\" is not known; the cell is read as P1.");
    // Until the entry is read whole, its cell may have to go again.
    std::unique_ptr<Cell3d> built(cell);
    auto* molecule = new Molecule(cell);
    molecule->SetLabel(name);
    // Positions come from the file, never from a flat drawing.
    molecule->SetProperty("3DMol", int32_t{1}, 0u);
    const bool buildCell = atomCount < ioCellAutobondLimit;
    if (buildCell)
        cell->SetOrientation(CellUtil::CAlongZ);
    const Matrix3x3 fracToCart = cell->GetFracToCart();

    const int perConnectionLine = atomCount >= 99 ? 26 : 40;
    const int atomLines = CeilDiv(atomCount, atomsPerLine);
    const int textLines = std::max(0, lineCount - atomLines - CeilDiv(connections, perConnectionLine) - 2);
    const size_t firstAtomLine = 1 + static_cast<size_t>(textLines);
    if (firstAtomLine + static_cast<size_t>(atomLines) > lines.size())
        return fail("its atoms do not fit in its " + std::to_string(lineCount) + " lines.");
    for (int i = 0; i < atomCount; ++i) {
        const size_t lineIndex = firstAtomLine + static_cast<size_t>(i / atomsPerLine);
        std::string_view slot = ColumnText(lines[lineIndex], static_cast<size_t>(i % atomsPerLine) * atomSlotWidth,
                                           atomSlotWidth);
        const std::string_view label = ScanWord(slot, labelLength);
        int x = 0;
        int y = 0;
        int z = 0;
        if (label.empty() || !ScanInteger(slot, x) || !ScanInteger(slot, y) || !ScanInteger(slot, z))
            return fail("atom " + std::to_string(i + 1) + " on line " +
                        std::to_string(headerLine + 1 + static_cast<int>(lineIndex)) + " does not read.");
        auto* atom = new Atom3d(molecule, ElementOfLabel(label).c_str());
        atom->SetID(i + 1);
        atom->SetLabel(std::string(label));
        atom->SetXYZ(fracToCart.Transform(Point3d(x / coordinateScale, y / coordinateScale, z / coordinateScale)));
    }
    Atom::ConstructBonds(molecule);
    if (buildCell) {
        cell->Build(Cell3d::BuildInfo(Cell::SourceOnly, 0.05, false, LatticeOffset(1, 1, 1)));
        cell->SetDisplayStyle(1);
    }
    built.release();
    return true;
}

} // namespace Orlun_MolecularDataModel
