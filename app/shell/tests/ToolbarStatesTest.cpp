// The stored toolbar list: its round trip, and what is left of a damaged one.

#include "app/shell/ToolbarStates.h"

#include <gtest/gtest.h>

namespace {

bool Known(unsigned command)
{
    // Only these three command numbers count as known; Decode drops any others in a toolbar's
    // list.
    return command == 57601 || command == 57602 || command == 32945;
}

TEST(ToolbarStates, RoundTrip)
{
    // The round trip must keep a tab inside a name and a name of exactly 255 characters, and it
    // must keep each command order as given.
    const std::vector<ToolbarState> toolbars = {
        {60101, "Window Tools", {32945}, {}},
        {60104, "Main Tools", {57601, 57602}, {}},
        {60107, "Mine, with\ttab", {}, {}},
        {60199, std::string(255, 'n'), {57602, 57601}, {}},
    };
    EXPECT_EQ(ToolbarStates::Decode(ToolbarStates::Encode(toolbars), Known), toolbars);
}

TEST(ToolbarStates, PlugInButtonsKeepTheirClass)
{
    const std::string spin = "{4F1C2A10-0000-4000-8000-00000000A001}";
    const std::vector<ToolbarState> toolbars = {
        {60106, "Mine", {57601, 60001, 60100}, {{60001, spin}, {60100, "{0}"}}},
    };
    EXPECT_EQ(ToolbarStates::Decode(ToolbarStates::Encode(toolbars), Known), toolbars);

    // Outside the plug-in range, without a class or with one that is no UUID
    // text: left out.
    const std::string text = "toolbars 1\n60106\t60000={1},60101={1},60002,60003=,60004=a b,60005=" +
                             std::string(39, 'A') + ",60006={A}\tMine\n";
    const std::vector<ToolbarState> decoded = ToolbarStates::Decode(text, Known);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].commands, std::vector<unsigned>{60006});
    EXPECT_EQ(decoded[0].plugInClasses, (std::map<unsigned, std::string>{{60006, "{A}"}}));
}

TEST(ToolbarStates, EncodingKeepsOneLinePerToolbar)
{
    // A newline in a name becomes a blank, and a 300-character name is cut to 255, so each toolbar
    // stays on one line.
    const std::string text = ToolbarStates::Encode({{60106, "two\nlines", {57601}, {}}, {60108, std::string(300, 'x'), {}, {}}});
    const std::vector<ToolbarState> decoded = ToolbarStates::Decode(text, Known);
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0].name, "two lines");
    EXPECT_EQ(decoded[1].name, std::string(255, 'x'));
}

// A stored name with a carriage return reads as it is written again.
TEST(ToolbarStates, ACarriageReturnInANameReadsAsABlank)
{
    const std::vector<ToolbarState> decoded = ToolbarStates::Decode("toolbars 1\n60104\t57601\tMain \rTools\n", Known);
    ASSERT_EQ(decoded.size(), 1u);
    // The CR became a blank beside the one already there, giving two blanks. Encoding that name
    // again and decoding it changes nothing.
    EXPECT_EQ(decoded[0].name, "Main  Tools");
    EXPECT_EQ(ToolbarStates::Decode(ToolbarStates::Encode(decoded), Known), decoded);
}

TEST(ToolbarStates, DamagedListKeepsItsValidPart)
{
    // Bad commands are dropped but the toolbar stays. A second use of a toolbar number drops the
    // later line. Numbers out of range, too big or signed, an empty name, a 256-character name and
    // garbage are dropped line by line. The last line is read even without a closing newline.
    const std::string text = "toolbars 1\n"
                             "60104\t57601,99999,,x,57602\tMain Tools\n" // unknown commands
                             "60104\t57601\tMain again\n"                 // number taken
                             "60106\t57601\tFirst\n"
                             "60106\t\tSame number\n"
                             "60200\t\tPast the user numbers\n"
                             "60100\t\tBefore the standard ones\n"
                             "4294967296\t\tToo big\n"
                             "-60107\t\tSigned\n"
                             "60107\t57601\t\n" // no name
                             "60108\t57601\t" +
                             std::string(256, 'n') +
                             "\n"
                             "garbage\n"
                             "60109\t57602\tLast";
    const std::vector<ToolbarState> expected = {
        {60104, "Main Tools", {57601, 57602}, {}},
        {60106, "First", {57601}, {}},
        {60109, "Last", {57602}, {}},
    };
    EXPECT_EQ(ToolbarStates::Decode(text, Known), expected);
}

TEST(ToolbarStates, WithoutTheVersionLineNothingLoads)
{
    // The first line must be exactly "toolbars 1": no text, another version, or no header at all
    // each gives nothing.
    for (const char* text : {"", "toolbars 2\n60106\t\tA\n", "60106\t\tA\n"})
        EXPECT_TRUE(ToolbarStates::Decode(text, Known).empty()) << text;
}

TEST(ToolbarStates, AHugeListGivesAtMostTheUserNumbers)
{
    std::string text = "toolbars 1\n";
    // Numbers cycle over 60101 to 60300, each recurring 500 times. Repeats are dropped, and so are
    // numbers past the user range.
    for (unsigned i = 0; i < 100000; ++i)
        text += std::to_string(60101 + i % 200) + "\t57601,57601\tT\n";
    const std::vector<ToolbarState> decoded = ToolbarStates::Decode(text, Known);
    // The five standard toolbars, the animation toolbar and the user's.
    EXPECT_EQ(decoded.size(), 5 + 1 + ToolbarStates::maxUserToolbars);
}

} // namespace
