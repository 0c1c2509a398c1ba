/*
 * Checks that a CCmdTarget routes a command number to a handler registered for that number or for
 * an inclusive range, and answers state queries through a CCmdUI. With a null CCmdUI, OnCmdMsg
 * runs the handler and reports whether any target took the number. With a CCmdUI, it applies the
 * state rule and leaves the fields that rule did not set empty.
 */
#include "app/shell/CCmdTarget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CmdTarget, HandlersAndStateRulesByNumberAndRange)
{
    CCmdTarget target;
    std::vector<unsigned> ran;
    target.OnCommand(57601, [&](unsigned id) { ran.push_back(id); });
    // The range includes both ends: 11998 runs and 11999 does not. The update rule sets each id's
    // check mark by comparing that id to 11002.
    target.OnCommandRange(11000, 11998, [&](unsigned id) { ran.push_back(id); },
                          [](CCmdUI& ui) { ui.SetCheck(ui.m_nID == 11002); });
    target.OnUpdate(32797, [](CCmdUI& ui) { ui.Enable(false); });

    EXPECT_TRUE(target.OnCmdMsg(57601, nullptr));
    EXPECT_TRUE(target.OnCmdMsg(11998, nullptr));
    EXPECT_FALSE(target.OnCmdMsg(11999, nullptr));
    // A state rule alone leaves the command to a later target.
    EXPECT_FALSE(target.OnCmdMsg(32797, nullptr));
    EXPECT_EQ(ran, (std::vector<unsigned>{57601, 11998}));

    // 57601 has a handler but no state rule, and it is still claimed and reported enabled.
    CCmdUI open(57601);
    EXPECT_TRUE(target.OnCmdMsg(57601, &open));
    EXPECT_EQ(open.m_enabled, true);
    EXPECT_FALSE(open.m_checked.has_value());
    CCmdUI tool(11002);
    EXPECT_TRUE(target.OnCmdMsg(11002, &tool));
    EXPECT_EQ(tool.m_checked, true);
    EXPECT_FALSE(tool.m_enabled.has_value());
    CCmdUI options(32797);
    EXPECT_TRUE(target.OnCmdMsg(32797, &options));
    EXPECT_EQ(options.m_enabled, false);
    // 60001 has neither a handler nor a rule, so the target refuses it.
    CCmdUI other(60001);
    EXPECT_FALSE(target.OnCmdMsg(60001, &other));
}

} // namespace
