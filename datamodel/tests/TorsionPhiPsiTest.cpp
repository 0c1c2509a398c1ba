// Torsion monitors on a real protein: phi and psi of every residue of 1hpv
// against the values gemmi computes (data/pdb/phi-psi.txt, written by
// data/pdb/generate_phi_psi.py).

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/monitors/TorsionMonitor.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/PdbChains.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

// ZYL_TEST_DATA_DIR is a string-literal macro, joined to "/pdb" at compile time.
const std::string dataDir = ZYL_TEST_DATA_DIR "/pdb";

// The backbone atoms of one residue, looked up by atom name. Each pointer stays null when the
// residue has no such atom.
struct Backbone {
    std::string key; // chain, residue number and insertion code
    char chain = ' ';
    Atom3d* n = nullptr;
    Atom3d* ca = nullptr;
    Atom3d* c = nullptr;
};

std::vector<Backbone> BackboneOf(const PdbChains::Structure& structure)
{
    std::vector<Backbone> residues;
    for (const PdbChains::ResidueRecord& record : structure.residues) {
        const auto atom = [&](const char* name) {
            return static_cast<Atom3d*>(record.residue->FindChild(name, Atom3d::classType));
        };
        // The key joins the chain, residue number and any insertion code: chain A, residue 27
        // gives "A27", and with insertion B it gives "A27B". It must match the keys ReadExpected
        // builds.
        std::string key = std::string(1, record.chainId) + std::to_string(record.number);
        if (record.insertion != ' ')
            key += record.insertion;
        residues.push_back({key, record.chainId, atom("N"), atom("CA"), atom("C")});
    }
    return residues;
}

// Expected (phi, psi) by chain and residue number; NaN where there is none.
std::map<std::string, std::pair<double, double>> ReadExpected(const std::string& path)
{
    std::ifstream in(path);
    std::map<std::string, std::pair<double, double>> expected;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string chain, number, insertion, name, phi, psi;
        // Each line holds six whitespace-separated fields: chain, number, insertion code ("-" for
        // none), residue name, phi and psi.
        fields >> chain >> number >> insertion >> name >> phi >> psi;
        // "nan" becomes NaN. Any other text goes through std::stod, which throws when the text is
        // not a number.
        const auto value = [](const std::string& text) { return text == "nan" ? NAN : std::stod(text); };
        expected[chain + number + (insertion == "-" ? "" : insertion)] = {value(phi), value(psi)};
    }
    return expected;
}

double AngleDifference(double a, double b)
{
    // std::remainder maps the difference into [-180, 180], so angles on either side of the wrap
    // compare as close. For example, 179 and -179 give -2, not 358.
    return std::remainder(a - b, 360.0);
}

TEST(TorsionMonitor, PhiAndPsiOf1hpvMatchGemmi)
{
    TreeRoot root;
    const std::vector<Backbone> residues = BackboneOf(PdbChains::ReadFile(dataDir + "/1hpv.pdb", root));
    const auto expected = ReadExpected(dataDir + "/phi-psi.txt");
    ASSERT_EQ(residues.size(), 198u);
    ASSERT_EQ(expected.size(), residues.size());
    int compared = 0;
    for (size_t i = 0; i < residues.size(); ++i) {
        const Backbone& r = residues[i];
        const std::string& key = r.key;
        ASSERT_TRUE(r.n != nullptr && r.ca != nullptr && r.c != nullptr) << key;
        ASSERT_TRUE(expected.count(key)) << key;
        const auto [phi, psi] = expected.at(key);
        // Residues come in file order. Phi needs the previous residue's C and psi needs the next
        // residue's N, both in the same chain. Chain ends therefore lack one angle, and the file
        // must hold NaN there.
        const bool hasPrevious = i > 0 && residues[i - 1].chain == r.chain;
        const bool hasNext = i + 1 < residues.size() && residues[i + 1].chain == r.chain;
        EXPECT_EQ(std::isnan(phi), !hasPrevious) << key;
        EXPECT_EQ(std::isnan(psi), !hasNext) << key;
        if (hasPrevious) {
            // The monitor is parented to root and freed with it.
            auto* monitor = new TorsionMonitor(&root, residues[i - 1].c, r.n, r.ca, r.c);
            EXPECT_NEAR(AngleDifference(monitor->GetAngle(), phi), 0.0, 0.01) << "phi " << key;
            ++compared;
        }
        if (hasNext) {
            auto* monitor = new TorsionMonitor(&root, r.n, r.ca, r.c, residues[i + 1].n);
            EXPECT_NEAR(AngleDifference(monitor->GetAngle(), psi), 0.0, 0.01) << "psi " << key;
            ++compared;
        }
    }
    // Each chain's first residue has no phi and its last has no psi, so 2 × 198 − 4 holds for two
    // chains.
    EXPECT_EQ(compared, 2 * 198 - 4);
}

} // namespace
} // namespace Orlun_MolecularDataModel
