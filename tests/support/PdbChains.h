#pragma once
// Test support: bonded protein and nucleic-acid chains built from the ATOM
// records of a PDB file, for tests and benchmarks that need real structures
// before a PDB reader exists. Only the first model is read and, where a
// residue has alternate locations, only the first one seen. A new chain starts
// at a TER record or a new chain identifier; residues are told apart by
// number and insertion code. Chains and residues are created by the residue
// pool from the residue names; the pool's residue bonding then bonds them,
// unless asked not to.

#include "core/StringUtils.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/molecule/ResiduePool.h"
#include "platform/NumberText.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <string>
#include <vector>

namespace PdbChains {

using namespace Orlun_MolecularDataModel;

struct ResidueRecord {
    char chainId = ' ';
    int number = 0;
    char insertion = ' ';
    // As typed: the DNA names already shortened.
    std::string name;
    Residue* residue = nullptr;
};

enum class Bonds { Residues, None };

struct Structure {
    std::vector<Chain*> chains;
    // Every residue in file order.
    std::vector<ResidueRecord> residues;
    int atoms = 0;
};

namespace Detail {

inline std::string Trim(std::string text)
{
    StringUtils::CleanString(text);
    return text;
}

// The element columns, else the first letter of the atom name (old files
// have serial numbers in the element columns).
inline std::string ElementSymbol(const std::string& line, const std::string& atomName)
{
    const std::string symbol = Trim(line.substr(76, 2));
    if (!symbol.empty() && std::isalpha(static_cast<unsigned char>(symbol[0])))
        return symbol;
    for (char c : atomName)
        if (c >= 'A' && c <= 'Z')
            return std::string(1, c);
    return {};
}

inline Chain* NewChain(Object& parent, const std::string& residueName, char chainId)
{
    Chain* chain = ResiduePool::GetResiduePool()->CreateChain(&parent, residueName.c_str());
    chain->SetLabel(Trim(std::string(1, chainId)));
    return chain;
}

inline Residue* NewResidue(Chain& chain, const std::string& name, int number)
{
    Residue* residue = ResiduePool::GetResiduePool()->CreateResidue(&chain, name.c_str());
    residue->SetID(number);
    residue->SetLabel(name);
    return residue;
}

inline double Coordinate(const std::string& line, size_t column)
{
    const std::string field = line.substr(column, 8);
    return NumberText::ToDouble(field.c_str(), nullptr);
}

} // namespace Detail

// Builds the chains under parent and bonds what lies below parent.
inline Structure Read(std::istream& in, Object& parent, Bonds bonds = Bonds::Residues)
{
    Structure structure;
    Chain* chain = nullptr;
    // The last residue of structure.residues is the one being read.
    bool inResidue = false;
    char residueAltLoc = ' ';
    std::string line;
    while (std::getline(in, line)) {
        const std::string record = line.substr(0, 6);
        if (record == "ENDMDL" || record == "END" || record == "END   ")
            break;
        if (record.substr(0, 3) == "TER") {
            chain = nullptr;
            inResidue = false;
            continue;
        }
        if (record != "ATOM  ")
            continue;
        line.resize(80, ' ');
        const char altLoc = line[16];
        const char chainId = line[21];
        const int number = static_cast<int>(std::strtol(line.substr(22, 4).c_str(), nullptr, 10));
        const char insertion = line[26];
        const std::string name = Detail::Trim(line.substr(17, 3));
        if (chain == nullptr || chainId != structure.residues.back().chainId) {
            chain = Detail::NewChain(parent, name, chainId);
            structure.chains.push_back(chain);
            inResidue = false;
        }
        if (!inResidue || number != structure.residues.back().number ||
            insertion != structure.residues.back().insertion) {
            structure.residues.push_back({chainId, number, insertion, name, Detail::NewResidue(*chain, name, number)});
            inResidue = true;
            residueAltLoc = ' ';
        }
        if (altLoc != ' ') {
            if (residueAltLoc == ' ')
                residueAltLoc = altLoc;
            else if (altLoc != residueAltLoc)
                continue;
        }
        const std::string atomName = Detail::Trim(line.substr(12, 4));
        auto* atom = new Atom3d(structure.residues.back().residue, Detail::ElementSymbol(line, atomName).c_str());
        atom->SetLabel(atomName);
        atom->SetXYZ(Point3d(Detail::Coordinate(line, 30), Detail::Coordinate(line, 38), Detail::Coordinate(line, 46)));
        ++structure.atoms;
    }
    if (bonds == Bonds::Residues)
        ResiduePool::GetResiduePool()->ConstructResidueBonds(&parent);
    return structure;
}

// The same from a file; nothing when it cannot be opened.
inline Structure ReadFile(const std::string& path, Object& parent, Bonds bonds = Bonds::Residues)
{
    std::ifstream in(path);
    if (!in)
        return {};
    return Read(in, parent, bonds);
}

} // namespace PdbChains
