#pragma once
// Test support: the records of an MDL V2000 molfile or SD file as molecules,
// for tests that need real molecules written by other programs. Each record
// becomes a Molecule under a given parent with its atoms (3-D positions,
// formal charges from the atom block and from "M  CHG" lines) and bonds
// (types 1 to 4 as single, double, triple and aromatic), in file order.
//
// Test files are trusted: a damaged record throws std::runtime_error.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"

#include <fstream>
#include <istream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace V2000Reader {

struct Record {
    std::string name;
    Orlun_MolecularDataModel::Molecule* molecule = nullptr;
    std::vector<Orlun_MolecularDataModel::Atom3d*> atoms; // atom i is atom number i + 1 of the file
    std::vector<Orlun_MolecularDataModel::Bond*> bonds;
};

namespace detail {

inline int Field(const std::string& line, size_t column, size_t width)
{
    if (column >= line.size())
        throw std::runtime_error("V2000: short line: " + line);
    return std::stoi(line.substr(column, width));
}

inline std::string NextLine(std::istream& in)
{
    std::string line;
    if (!std::getline(in, line))
        throw std::runtime_error("V2000: the record ends early");
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// The formal charge of an atom-block charge code; 4 (a radical) and 0 are none.
inline int ChargeOfCode(int code)
{
    return code >= 1 && code <= 7 && code != 4 ? 4 - code : 0;
}

inline Orlun_MolecularDataModel::Bond::BondType BondTypeOfCode(int code)
{
    using Orlun_MolecularDataModel::Bond;
    switch (code) {
    case 2:
        return Bond::Double;
    case 3:
        return Bond::Triple;
    case 4:
        return Bond::Aromatic;
    default:
        return Bond::Single;
    }
}

} // namespace detail

// The next record of in as a new molecule under parent, labelled with the
// record's name; false at the end of the data.
inline bool ReadRecord(std::istream& in, Orlun_MolecularDataModel::Object& parent, Record& record)
{
    using namespace Orlun_MolecularDataModel;
    std::string name;
    if (!std::getline(in, name))
        return false;
    if (!name.empty() && name.back() == '\r')
        name.pop_back();
    std::string program;
    if (!std::getline(in, program)) {
        if (name.find_first_not_of(" \t") == std::string::npos)
            return false; // blank lines after the last record
        throw std::runtime_error("V2000: the record ends early");
    }
    detail::NextLine(in); // comment
    const std::string counts = detail::NextLine(in);
    if (counts.find("V2000") == std::string::npos)
        throw std::runtime_error("V2000: not a V2000 counts line: " + counts);
    const int atomCount = detail::Field(counts, 0, 3);
    const int bondCount = detail::Field(counts, 3, 3);

    record = Record{name, new Molecule(&parent), {}, {}};
    record.molecule->SetLabel(name);
    for (int i = 0; i < atomCount; ++i) {
        const std::string line = detail::NextLine(in);
        std::istringstream fields(line);
        double x = 0, y = 0, z = 0;
        std::string symbol;
        int massDifference = 0, chargeCode = 0;
        if (!(fields >> x >> y >> z >> symbol))
            throw std::runtime_error("V2000: bad atom line: " + line);
        fields >> massDifference >> chargeCode;
        auto* atom = new Atom3d(record.molecule, symbol.c_str());
        atom->SetXYZ(Point3d(x, y, z));
        if (const int charge = detail::ChargeOfCode(chargeCode); charge != 0)
            atom->SetFormalCharge(charge, 1);
        record.atoms.push_back(atom);
    }
    for (int i = 0; i < bondCount; ++i) {
        const std::string line = detail::NextLine(in);
        const int a = detail::Field(line, 0, 3);
        const int b = detail::Field(line, 3, 3);
        if (a < 1 || b < 1 || a > atomCount || b > atomCount)
            throw std::runtime_error("V2000: bad atom number: " + line);
        record.bonds.push_back(record.atoms[static_cast<size_t>(a - 1)]->MakeBond(
            record.atoms[static_cast<size_t>(b - 1)], detail::BondTypeOfCode(detail::Field(line, 6, 3))));
    }
    // Property lines up to "M  END"; "M  CHG" replaces the atom block's charges.
    bool chargesReplaced = false;
    for (std::string line = detail::NextLine(in); line.rfind("M  END", 0) != 0; line = detail::NextLine(in)) {
        if (line.rfind("M  CHG", 0) != 0)
            continue;
        if (!chargesReplaced) {
            for (Atom3d* atom : record.atoms)
                atom->SetFormalCharge(0, 0);
            chargesReplaced = true;
        }
        std::istringstream fields(line.substr(6));
        int pairs = 0;
        fields >> pairs;
        for (int j = 0; j < pairs; ++j) {
            int number = 0, charge = 0;
            if (!(fields >> number >> charge) || number < 1 || number > atomCount)
                throw std::runtime_error("V2000: bad charge line: " + line);
            record.atoms[static_cast<size_t>(number - 1)]->SetFormalCharge(charge, 1);
        }
    }
    // Data items up to the end of the record.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("$$$$", 0) == 0)
            break;
    return true;
}

// Every record of the file at path, each a molecule under parent.
inline std::vector<Record> ReadFile(const std::string& path, Orlun_MolecularDataModel::Object& parent)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("V2000: cannot open " + path);
    std::vector<Record> records;
    for (Record record; ReadRecord(in, parent, record);)
        records.push_back(record);
    return records;
}

} // namespace V2000Reader
