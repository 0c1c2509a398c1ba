// The executables' heap is jemalloc backed by transparent huge pages: the
// setting compiled in is in effect, and fresh blocks lie in mappings the
// kernel was asked to back with huge pages.

#include <jemalloc/jemalloc.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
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

// The VmFlags line of the mapping of /proc/self/smaps that holds address.
std::string MappingFlags(uintptr_t address)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long start = 0;
        unsigned long end = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2 && line.find(':') > line.find(' ')) {
            inside = address >= start && address < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return std::string();
}

TEST(HugePageHeap, TheSettingIsInEffect)
{
    EXPECT_EQ(OptionText("opt.thp"), "always");
    EXPECT_EQ(OptionText("opt.metadata_thp"), "auto");
}

TEST(HugePageHeap, FreshBlocksLieInHugePageMappings)
{
    if (!KernelHasHugePages())
        GTEST_SKIP() << "the kernel has transparent huge pages off";
    // Small blocks, as the model makes them, beyond the first arena chunk.
    std::vector<void*> blocks;
    for (int i = 0; i < 200000; ++i)
        blocks.push_back(malloc(48));
    for (void* block : {blocks.front(), blocks[blocks.size() / 2], blocks.back()})
        EXPECT_NE(MappingFlags(reinterpret_cast<uintptr_t>(block)).find(" hg"), std::string::npos)
            << MappingFlags(reinterpret_cast<uintptr_t>(block));
    for (void* block : blocks)
        free(block);
}

} // namespace
