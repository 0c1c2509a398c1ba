// The MOL and SD handler on files of other programs (tests/data/mdl, their
// sources in SOURCES.md there): every record read as RDKit reads it
// (rdkit_records.txt, written by make_rdkit_records.py), the stored stereo
// parities found again from the coordinates, every record written and read
// back intact, and the written form that RDKit and Open Babel were shown to
// read alike (written.sdf, checked by check_written.py).

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/tests/MolText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using namespace MolText;

const std::filesystem::path dataDir = std::filesystem::path(ZYL_TEST_DATA_DIR) / "mdl";

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> DataFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        const std::string ext = entry.path().extension().string();
        if ((ext == ".mol" || ext == ".sdf") && entry.path().filename() != "written.sdf")
            files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// One record of the RDKit fixture.
struct ExpectedMol {
    int number = 0;
    bool v3000 = false;
    std::string title;
    std::vector<std::pair<std::string, int>> atoms; // symbol as written, atomic number
    std::vector<int> charges;
    double sums[3] = {0, 0, 0};
    std::vector<std::tuple<int, int, int>> bonds; // lower atom, higher atom, MDL type
    std::map<std::string, std::string> items;
};

std::map<std::string, std::vector<ExpectedMol>> LoadFixture()
{
    std::map<std::string, std::vector<ExpectedMol>> byFile;
    std::ifstream in(dataDir / "rdkit_records.txt");
    ExpectedMol* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        const size_t blank = line.find(' ');
        const std::string key = line.substr(0, std::min(blank, line.find('\t')));
        std::istringstream fields(blank == std::string::npos ? std::string() : line.substr(blank + 1));
        if (key == "record") {
            std::string file;
            int number = 0;
            fields >> file >> number;
            current = &byFile[file].emplace_back();
            current->number = number;
        } else if (key == "v3000") {
            current->v3000 = true;
        } else if (key == "title") {
            current->title = line.substr(6);
        } else if (key == "atoms") {
            size_t count = 0;
            fields >> count;
            for (std::string atom; fields >> atom;) {
                const size_t colon = atom.rfind(':');
                current->atoms.emplace_back(atom.substr(0, colon), std::stoi(atom.substr(colon + 1)));
            }
            EXPECT_EQ(current->atoms.size(), count);
        } else if (key == "charges") {
            for (int charge; fields >> charge;)
                current->charges.push_back(charge);
        } else if (key == "sums") {
            fields >> current->sums[0] >> current->sums[1] >> current->sums[2];
        } else if (key == "bonds") {
            size_t count = 0;
            fields >> count;
            for (std::string bond; fields >> bond;) {
                int a = 0;
                int b = 0;
                int type = 0;
                char dash = 0;
                char colon = 0;
                std::istringstream(bond) >> a >> dash >> b >> colon >> type;
                current->bonds.emplace_back(std::min(a, b), std::max(a, b), type);
            }
            EXPECT_EQ(current->bonds.size(), count);
        } else if (key == "item") {
            const size_t tab = line.find('\t');
            current->items[line.substr(5, tab - 5)] = line.substr(tab + 1);
        }
    }
    return byFile;
}

// The bonds by the atoms' places (from 1), lower first, with the MDL types.
std::vector<std::tuple<int, int, int>> BondsOf(const Molecule* molecule)
{
    std::unordered_map<const Bondable*, int> places;
    const std::vector<Atom*> atoms = ChildrenOf<Atom>(molecule);
    for (size_t i = 0; i < atoms.size(); ++i)
        places[atoms[i]] = static_cast<int>(i) + 1;
    ImportMOL handler;
    std::vector<std::tuple<int, int, int>> bonds;
    for (Bond* bond : ChildrenOf<Bond>(molecule)) {
        const int a = places[bond->GetAtom1()];
        const int b = places[bond->GetAtom2()];
        bonds.emplace_back(std::min(a, b), std::max(a, b), handler.GetMDLBondOrder(bond));
    }
    std::sort(bonds.begin(), bonds.end());
    return bonds;
}

std::map<std::string, std::string> ItemsOf(const Molecule* molecule)
{
    ObjectProperty::Array properties;
    molecule->GetUserProperties(properties);
    std::map<std::string, std::string> items;
    for (const ObjectProperty& property : properties)
        items[property.GetName()] = property.GetStringValue();
    return items;
}

bool IsNameItem(const std::string& name)
{
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "name" || lower == "molname";
}

void CompareWithRDKit(const std::string& file, const Molecule* molecule, const ExpectedMol& expected)
{
    SCOPED_TRACE(file + " record " + std::to_string(expected.number));
    std::string label = expected.title;
    std::map<std::string, std::string> items;
    for (const auto& [name, value] : expected.items) {
        if (IsNameItem(name))
            label = value;
        else
            items[name] = value;
    }
    EXPECT_EQ(molecule->GetLabel(), label);
    EXPECT_EQ(ItemsOf(molecule), items);

    const std::vector<Atom*> atoms = ChildrenOf<Atom>(molecule);
    ASSERT_EQ(atoms.size(), expected.atoms.size());
    double sums[3] = {0, 0, 0};
    for (size_t i = 0; i < atoms.size(); ++i) {
        const auto& [symbol, atomicNumber] = expected.atoms[i];
        // Elements past the element table (and markers) read as the unknown element.
        const bool known = ElementFactory::GetElementFactory()->FindElement(symbol)->GetType() != UnknownElement;
        EXPECT_EQ(atoms[i]->GetAtomicNumber(), known ? atomicNumber : 0) << "atom " << i + 1 << " " << symbol;
        EXPECT_EQ(atoms[i]->GetFormalCharge(), Rational(expected.charges[i], 1)) << "atom " << i + 1;
        const Point3d p = atoms[i]->GetXYZ();
        sums[0] += p.GetX();
        sums[1] += p.GetY();
        sums[2] += p.GetZ();
    }
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(sums[axis], expected.sums[axis], 1e-4 * static_cast<double>(atoms.size()) + 1e-4) << axis;
    std::vector<std::tuple<int, int, int>> bonds = expected.bonds;
    std::sort(bonds.begin(), bonds.end());
    EXPECT_EQ(BondsOf(molecule), bonds);
}

TEST(ImportMOLFiles, EveryRecordReadsAsRDKitReadsIt)
{
    const std::map<std::string, std::vector<ExpectedMol>> fixture = LoadFixture();
    const std::vector<std::string> files = DataFiles();
    ASSERT_EQ(files.size(), fixture.size());
    for (const std::string& file : files) {
        ASSERT_TRUE(fixture.count(file)) << file;
        const std::vector<ExpectedMol>& records = fixture.at(file);
        TreeRoot root;
        RecordsOnly reader;
        const bool ok = Read(reader, ReadFile(dataDir / file), &root);
        std::vector<const ExpectedMol*> read;
        std::string skipped;
        for (const ExpectedMol& record : records) {
            if (!record.v3000) {
                read.push_back(&record);
                continue;
            }
            // V3000 records are named; clean records leave nothing to say.
            skipped += (skipped.empty() ? "" : "\n") + NumberText::Format("Record %d", record.number) +
                       (record.title.empty() ? "" : " (\"" + record.title + "\")") +
                       " skipped: V3000 records are not read.";
        }
        EXPECT_EQ(ok, !read.empty()) << file;
        EXPECT_EQ(reader.GetErrorMessage(), skipped) << file;
        const std::vector<Molecule*> molecules = Molecules(&root);
        ASSERT_EQ(molecules.size(), read.size()) << file;
        for (size_t i = 0; i < read.size(); ++i)
            CompareWithRDKit(file, molecules[i], *read[i]);
    }
}

// The atom-block parity of each atom of each record of a V2000 file, as written.
std::vector<std::vector<int>> Parities(const std::string& text)
{
    std::vector<std::vector<int>> records;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find("V2000") == std::string::npos)
            continue;
        const int count = std::stoi(line.substr(0, 3));
        std::vector<int>& parities = records.emplace_back();
        for (int i = 0; i < count && std::getline(in, line); ++i)
            parities.push_back(std::stoi(line.substr(39, 3)));
    }
    return records;
}

TEST(ImportMOLFiles, StoredParitiesAreFoundFromTheCoordinates)
{
    int stored = 0;
    int found = 0;
    for (const char* file : {"cdk2.sdf", "egfr.sdf", "CID_6830.sdf"}) {
        const std::string text = ReadFile(dataDir / file);
        TreeRoot root;
        RecordsOnly handler;
        ASSERT_TRUE(Read(handler, text, &root)) << file;
        bool ok = false;
        const std::vector<std::vector<int>> original = Parities(text);
        const std::vector<std::vector<int>> written = Parities(Write(handler, &root, ok));
        ASSERT_EQ(written.size(), original.size()) << file;
        for (size_t r = 0; r < original.size(); ++r) {
            ASSERT_EQ(written[r].size(), original[r].size());
            const std::vector<Atom*> atoms = ChildrenOf<Atom>(Molecules(&root)[r]);
            for (size_t a = 0; a < original[r].size(); ++a) {
                if (original[r][a] == 0 || atoms[a]->GetNumBonds() != 4)
                    continue;
                ++stored;
                if (written[r][a] == 0)
                    continue;
                ++found;
                EXPECT_EQ(written[r][a], original[r][a]) << file << " record " << r + 1 << " atom " << a + 1;
            }
        }
    }
    EXPECT_EQ(stored, 559);
    // The ranking finds no centre at 14 of them (in egfr.sdf), where the
    // writer of the file saw one; RDKit sees 12 of those the same way.
    EXPECT_GE(found, 545);
}

// The ranking of substituents labels each centre as RDKit's CIP labeller
// does (cip_labels.txt, written by make_cip_labels.py). The ribose of
// CID_6830 holds a centre whose neighbours tie until an oxygen's branch is
// compared with a carbon's one sphere out.
TEST(ImportMOLFiles, StereocentresAreLabelledAsRdkitLabelsThem)
{
    std::map<std::string, std::vector<std::tuple<int, int, std::string>>> labels;
    std::ifstream in(dataDir / "cip_labels.txt");
    std::string file;
    int record = 0;
    int atom = 0;
    std::string label;
    while (in >> file >> record >> atom >> label)
        labels[file].emplace_back(record, atom, label);
    ASSERT_EQ(labels.size(), 4u);
    for (const auto& [name, centres] : labels) {
        TreeRoot root;
        RecordsOnly handler;
        ASSERT_TRUE(Read(handler, ReadFile(dataDir / name), &root)) << name;
        const std::vector<Molecule*> molecules = Molecules(&root);
        for (const auto& [r, a, expected] : centres) {
            const std::vector<Atom*> atoms = ChildrenOf<Atom>(molecules.at(static_cast<size_t>(r - 1)));
            const Atom::Chirality chirality = atoms.at(static_cast<size_t>(a - 1))->GetChirality(true);
            if (name == "egfr.sdf" && ((r == 51 || r == 89) && a == 3)) {
                // The ring carbon of a 1,4-disubstituted cyclohexane: its two
                // ring branches differ only in the configuration of the
                // opposite carbon, which a ranking by atoms cannot see.
                EXPECT_EQ(chirality, Atom::NotStereocentre);
                continue;
            }
            if (name == "egfr.sdf" && r == 361 && a == 29) {
                // Ties past the largest tree the ranking grows.
                EXPECT_EQ(chirality, Atom::Undetermined);
                continue;
            }
            EXPECT_EQ(chirality, expected == "R" ? Atom::R : Atom::S) << name << " record " << r << " atom " << a;
        }
    }
}

// Everything the reader keeps of one molecule, to compare a reading with
// the reading of what was written from it.
struct Kept {
    std::string label;
    std::vector<std::tuple<int, int, int, int, int>> atoms; // element, charge, x, y, z in 1e-4
    std::vector<std::tuple<int, int, int>> bonds;
    std::vector<int> wedges;
    std::map<std::string, std::string> items;
    bool operator==(const Kept&) const = default;
};

Kept KeptOf(const Molecule* molecule)
{
    Kept kept{molecule->GetLabel(), {}, BondsOf(molecule), {}, ItemsOf(molecule)};
    for (const Atom* atom : ChildrenOf<Atom>(molecule)) {
        const Point3d p = atom->GetXYZ();
        kept.atoms.emplace_back(atom->GetAtomicNumber(), atom->GetFormalCharge().GetNumerator(),
                                static_cast<int>(std::lround(p.GetX() * 1e4)),
                                static_cast<int>(std::lround(p.GetY() * 1e4)),
                                static_cast<int>(std::lround(p.GetZ() * 1e4)));
    }
    for (const Bond* bond : ChildrenOf<Bond>(molecule))
        kept.wedges.push_back(bond->GetWedge());
    return kept;
}

TEST(ImportMOLFiles, EveryRecordWrittenReadsBackIntact)
{
    for (const std::string& file : DataFiles()) {
        TreeRoot root;
        RecordsOnly handler;
        if (!Read(handler, ReadFile(dataDir / file), &root))
            continue; // a V3000 file
        bool ok = false;
        const std::string written = Write(handler, &root, ok);
        EXPECT_TRUE(ok) << file << ": " << handler.GetErrorMessage();
        TreeRoot again;
        RecordsOnly reader;
        ASSERT_TRUE(Read(reader, written, &again)) << file;
        EXPECT_EQ(reader.GetErrorMessage(), "") << file;
        const std::vector<Molecule*> before = Molecules(&root);
        const std::vector<Molecule*> after = Molecules(&again);
        ASSERT_EQ(after.size(), before.size()) << file;
        for (size_t i = 0; i < before.size(); ++i) {
            const Kept original = KeptOf(before[i]);
            Kept again = KeptOf(after[i]);
            // A molecule without a title is written with its place as title.
            if (original.label.empty())
                again.label.clear();
            EXPECT_TRUE(again == original) << file << " record " << i + 1;
        }
    }
}

// The records of written.sdf: every record of the molfiles and the first
// three of each SD file, in the order of the file names (V3000 ones left out).
TEST(ImportMOLFiles, TheWrittenFormCheckedWithOtherProgramsIsWhatIsWritten)
{
    TreeRoot selection;
    for (const std::string& file : DataFiles()) {
        TreeRoot root;
        RecordsOnly reader;
        if (!Read(reader, ReadFile(dataDir / file), &root))
            continue;
        const std::vector<Molecule*> molecules = Molecules(&root);
        const size_t keep = file.ends_with(".sdf") ? std::min<size_t>(3, molecules.size()) : molecules.size();
        for (size_t i = 0; i < keep; ++i)
            molecules[i]->SetParent(&selection);
    }
    RecordsOnly writer;
    bool ok = false;
    const std::string written = Write(writer, &selection, ok);
    EXPECT_TRUE(ok);
    const std::filesystem::path copy = std::filesystem::path(testing::TempDir()) / "written.sdf";
    std::ofstream(copy, std::ios::binary) << written;
    EXPECT_TRUE(written == ReadFile(dataDir / "written.sdf"))
        << "the writer changed: check " << copy << " with check_written.py and replace written.sdf by it";
}

} // namespace

} // namespace Orlun_MolecularDataModel
