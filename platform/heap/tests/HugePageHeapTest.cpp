// The executables' heap is jemalloc backed by transparent huge pages: the
// setting compiled in is in effect, and fresh blocks lie in aligned stretches
// of mappings the kernel was asked to back with huge pages.

#include <jemalloc/jemalloc.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string OptionText(const char* name)
{
    const char* value = nullptr;
    size_t size = sizeof(value);
    if (mallctl(name, &value, &size, nullptr, 0) != 0 || value == nullptr)
        return "(unknown)";
    return value;
}

// Whether the kernel hands out transparent huge pages at all.
bool KernelHasHugePages()
{
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(in, modes);
    return !modes.empty() && modes.find("[never]") == std::string::npos;
}

struct Mapping {
    uintptr_t start = 0;
    uintptr_t end = 0;
    std::string flags;
};

// The mappings of /proc/self/smaps with their VmFlags lines.
std::vector<Mapping> ReadMappings()
{
    std::ifstream smaps("/proc/self/smaps");
    std::vector<Mapping> mappings;
    std::string line;
    while (std::getline(smaps, line)) {
        unsigned long start = 0;
        unsigned long end = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2 && line.find(':') > line.find(' '))
            mappings.push_back({start, end, std::string()});
        else if (!mappings.empty() && line.rfind("VmFlags:", 0) == 0)
            mappings.back().flags = line;
    }
    return mappings;
}

const Mapping* FindMapping(const std::vector<Mapping>& mappings, const void* block)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(block);
    for (const Mapping& mapping : mappings)
        if (address >= mapping.start && address < mapping.end)
            return &mapping;
    return nullptr;
}

TEST(HugePageHeap, TheSettingIsInEffect)
{
    EXPECT_EQ(OptionText("opt.thp"), "always");
    EXPECT_EQ(OptionText("opt.metadata_thp"), "auto");
    size_t oversize = 1;
    size_t size = sizeof(oversize);
    ASSERT_EQ(mallctl("opt.oversize_threshold", &oversize, &size, nullptr, 0), 0);
    EXPECT_EQ(oversize, 0u);
    unsigned arenas = 0;
    size = sizeof(arenas);
    ASSERT_EQ(mallctl("opt.narenas", &arenas, &size, nullptr, 0), 0);
    EXPECT_EQ(arenas, 1u);
}

// Small blocks, as the model makes them, beyond the first arena chunks (made
// before the program's own start-up code ran): each lies in a mapping the
// kernel was asked to back with huge pages, and within a whole aligned huge
// page of it (the only stretch a huge page can fill). Made on the main thread
// or on another: the model's deep work (writing, copying) runs on a thread of
// its own.
class HugePageHeapBlocks : public testing::TestWithParam<bool> {};

TEST_P(HugePageHeapBlocks, FreshBlocksLieInHugePages)
{
    if (!KernelHasHugePages())
        GTEST_SKIP() << "the kernel has transparent huge pages off";
    constexpr uintptr_t hugePage = uintptr_t(2) << 20;
    constexpr int firstChunks = 200000; // 9.6 MB
    std::vector<void*> blocks;
    const auto make = [&] {
        for (int i = 0; i < 2 * firstChunks; ++i)
            blocks.push_back(malloc(48));
    };
    if (GetParam())
        std::thread(make).join();
    else
        make();
    const std::vector<Mapping> mappings = ReadMappings();
    int outside = 0;
    for (void* block : std::vector<void*>(blocks.begin() + firstChunks, blocks.end())) {
        const Mapping* mapping = FindMapping(mappings, block);
        ASSERT_NE(mapping, nullptr);
        ASSERT_NE(mapping->flags.find(" hg"), std::string::npos) << mapping->flags;
        const uintptr_t pageStart = reinterpret_cast<uintptr_t>(block) / hugePage * hugePage;
        if (pageStart < mapping->start || pageStart + hugePage > mapping->end)
            ++outside;
    }
    EXPECT_EQ(outside, 0) << "of " << firstChunks << " blocks";
    for (void* block : blocks)
        free(block);
}

INSTANTIATE_TEST_SUITE_P(MainOrOtherThread, HugePageHeapBlocks, testing::Bool());

} // namespace
