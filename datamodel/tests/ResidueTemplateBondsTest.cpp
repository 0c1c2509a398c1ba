// The bonds that the residue templates give real structures, against those
// that Open Babel perceives (obabel-bonds.txt, written by
// generate_obabel_bonds.py): 1hpv and five nucleotides of 1d66, built by the
// PDB test helper and bonded by ConstructResidueBonds. The atoms joined must
// be the same, within each residue and between residues; the orders are
// compared through the mapping below, and the bonds whose orders differ
// must be exactly those listed in obabel-bonds-differences.txt.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/PdbChains.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

using namespace Orlun_MolecularDataModel;

namespace {

const std::string templateDataDir = ZYL_TEST_DATA_DIR "/pdb";

// An atom by file, chain, residue number and name.
using AtomKey = std::string;
using BondKey = std::pair<AtomKey, AtomKey>;

struct Order {
    int order = 0;
    bool aromatic = false;
};

BondKey MakeKey(AtomKey a, AtomKey b)
{
    return a < b ? BondKey{a, b} : BondKey{b, a};
}

AtomKey Key(const std::string& file, const std::string& chain, int number, const std::string& atom)
{
    return file + " " + chain + " " + std::to_string(number) + " " + atom;
}

std::map<BondKey, Order> ReadOpenBabelBonds()
{
    std::map<BondKey, Order> bonds;
    std::ifstream in(templateDataDir + "/obabel-bonds.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        std::string file;
        fields >> kind >> file;
        std::string chain1;
        std::string chain2;
        std::string atom1;
        std::string atom2;
        std::string residueName;
        int number1 = 0;
        int number2 = 0;
        Order order;
        if (kind == "bond") {
            fields >> chain1 >> number1 >> residueName >> atom1 >> atom2;
            chain2 = chain1;
            number2 = number1;
        } else if (kind == "link") {
            fields >> chain1 >> number1 >> atom1 >> chain2 >> number2 >> atom2;
        } else {
            continue;
        }
        fields >> order.order >> order.aromatic;
        bonds[MakeKey(Key(file, chain1, number1, atom1), Key(file, chain2, number2, atom2))] = order;
    }
    return bonds;
}

std::set<std::string> ReadListedDifferences()
{
    std::set<std::string> differences;
    std::ifstream in(templateDataDir + "/obabel-bonds-differences.txt");
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            differences.insert(line);
    return differences;
}

// The bonds of every atom of the structure's residues, by atom keys.
std::map<BondKey, int> OurBonds(const std::string& file, const PdbChains::Structure& structure)
{
    std::map<const Bondable*, AtomKey> keys;
    for (const PdbChains::ResidueRecord& record : structure.residues)
        for (int i = 0; i < record.residue->GetNumChildren(); ++i)
            if (const Object* child = record.residue->GetChild(i); child->IsA(Atom3d::classType))
                keys[static_cast<const Bondable*>(child)] =
                    Key(file, std::string(1, record.chainId), record.number, child->GetLabel());
    std::map<BondKey, int> bonds;
    for (const auto& [atom, key] : keys)
        for (int i = 0; i < atom->GetNumBonds(); ++i)
            bonds[MakeKey(key, keys.at(atom->GetAttached(i)))] = atom->GetBond(i)->GetType();
    return bonds;
}

// The mapping of the orders: a partial-double bond stands for a resonance
// that Open Babel writes as one of its forms, single or double; a bond that
// Open Babel flags aromatic may be either form of a Kekule structure; one that
// the template calls aromatic must be aromatic to Open Babel.
bool OrdersAgree(int type, const Order& order)
{
    switch (type) {
    case Bond::Single:
        return order.order == 1 || order.aromatic;
    case Bond::Double:
        return order.order == 2 || order.aromatic;
    case Bond::Aromatic:
        return order.aromatic;
    case Bond::PartialDouble:
        return order.order == 1 || order.order == 2;
    default:
        return false;
    }
}

} // namespace

TEST(ResidueTemplateBonds, AgreeWithOpenBabel)
{
    const std::map<BondKey, Order> expected = ReadOpenBabelBonds();
    ASSERT_GT(expected.size(), 1500u);
    std::map<BondKey, int> ours;
    TreeRoot root;
    for (const char* file : {"1hpv.pdb", "1d66-nucleotides.pdb"}) {
        const PdbChains::Structure structure = PdbChains::ReadFile(templateDataDir + "/" + file, *new Molecule(&root));
        ASSERT_FALSE(structure.residues.empty()) << file;
        ours.merge(OurBonds(file, structure));
    }

    std::set<std::string> differences;
    for (const auto& [key, order] : expected) {
        const auto found = ours.find(key);
        if (found == ours.end()) {
            ADD_FAILURE() << "no bond " << key.first << " - " << key.second;
            continue;
        }
        if (!OrdersAgree(found->second, order))
            differences.insert(key.first + " - " + key.second + ": type " + std::to_string(found->second) +
                               ", Open Babel order " + std::to_string(order.order) +
                               (order.aromatic ? " aromatic" : ""));
    }
    for (const auto& [key, type] : ours)
        if (expected.count(key) == 0)
            ADD_FAILURE() << "extra bond " << key.first << " - " << key.second;

    const std::set<std::string> listed = ReadListedDifferences();
    for (const std::string& difference : differences)
        EXPECT_EQ(listed.count(difference), 1u) << "not listed: " << difference;
    for (const std::string& difference : listed)
        EXPECT_EQ(differences.count(difference), 1u) << "listed but gone: " << difference;
}
