// Replays every file that a fuzzer ever found (regressions/<harness>/) and every
// seed (corpus/<harness>/) through its harness's target, in every build and
// under the test build's sanitizers: each input is read or refused cleanly, and
// no model object outlives it.

#include "fuzz/FuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Pairs a folder name under regressions/ and corpus/ with the target that its files are replayed
// through.
struct Harness {
    const char* name;
    ZylFuzz::Target target;
};

// Lets googletest print a parameter as its harness name in failure messages.
void PrintTo(const Harness& harness, std::ostream* os)
{
    *os << harness.name;
}

// One line per harness of fuzz/CMakeLists.txt.
const Harness harnesses[] = {
    {"document", &ZylFuzz::ReadDocument},
    {"keyed_archive", &ZylFuzz::ReadKeyedArchive},
    {"text_parsers", &ZylFuzz::ParseTexts},
    {"text_lines", &ZylFuzz::ReadTextLines},
    {"xyz_file", &ZylFuzz::ReadXyzFile},
    {"mol2_file", &ZylFuzz::ReadMol2File},
    {"mol_file", &ZylFuzz::ReadMolFile},
    {"pdb_file", &ZylFuzz::ReadPdbFile},
    {"clipboard_mol", &ZylFuzz::ReadClipboardMol},
    {"url_texts", &ZylFuzz::ReadURLTexts},
    {"smiles", &ZylFuzz::ParseSmilesText},
    {"script_line", &ZylFuzz::MakeScriptCommand},
    {"command_lines", &ZylFuzz::RunCommandLines},
    {"native_document", &ZylFuzz::ReadNativeDocument},
    {"paste", &ZylFuzz::PasteArchive},
    {"smiles_file", &ZylFuzz::ReadSmilesFile},
    {"marching_cubes", &ZylFuzz::ContourGrid},
    {"qrt_file", &ZylFuzz::ReadQrtFile},
    {"toolbar_states", &ZylFuzz::ReadToolbarStates},
    {"brisel_file", &ZylFuzz::ReadBriselFile},
    {"cif_file", &ZylFuzz::ReadCifFile},
    {"cambridge_file", &ZylFuzz::ReadCambridgeFile},
    {"car_file", &ZylFuzz::ReadCarFile},
    {"grid_file", &ZylFuzz::ReadGridFile},
    {"sketch_file", &ZylFuzz::ReadSketchFile},
    {"profile", &ZylFuzz::ReadProfile},
    {"script_file", &ZylFuzz::ReadScriptFile},
    {"pharmacophore_file", &ZylFuzz::ReadPharmacophoreFile},
    {"remote_lines", &ZylFuzz::SplitRemoteLines},
    {"display_settings", &ZylFuzz::ReadDisplaySettingsStream},
    {"program_file", &ZylFuzz::ReadProgramFile},
};

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty vector.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replays the files of folder/<harness>; returns how many there were.
int Replay(const Harness& harness, const char* folder)
{
    // The folder sits under the directory named by ZYL_FUZZ_DIR, as folder/harness name.
    const std::filesystem::path dir = std::filesystem::path(ZYL_FUZZ_DIR) / folder / harness.name;
    // A missing folder counts as zero files, which the seed test reports as a failure.
    if (!std::filesystem::is_directory(dir))
        return 0;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Notes kept as .md files beside the inputs, and any entries that are not regular files,
        // are not replayed.
        if (!entry.is_regular_file() || entry.path().extension() == ".md")
            continue;
        // Shown when the target aborts.
        std::cerr << "replaying " << entry.path() << "\n";
        const std::vector<uint8_t> bytes = ReadFile(entry.path());
        // The input's bytes are read in full before the target runs.
        ZylFuzz::Run(harness.target, bytes.data(), bytes.size());
        ++replayed;
    }
    return replayed;
}

class FuzzRegression : public testing::TestWithParam<Harness> {};

TEST_P(FuzzRegression, EveryFoundFileIsReadOrRefusedAndLeavesNothing)
{
    // A harness may have no regressions yet, so the count is not checked here.
    Replay(GetParam(), "regressions");
}

TEST_P(FuzzRegression, EverySeedIsReadOrRefusedAndLeavesNothing)
{
    // Unlike regressions, every harness must have at least one seed.
    EXPECT_GT(Replay(GetParam(), "corpus"), 0) << "no seeds";
}

// Each test is named after its harness's folder name, so a failure reads as FuzzRegression with
// that harness's name.
INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzRegression, testing::ValuesIn(harnesses),
                         [](const testing::TestParamInfo<Harness>& info) { return std::string(info.param.name); });

} // namespace
