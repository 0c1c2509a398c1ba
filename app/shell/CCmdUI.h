#pragma once
// The state a command's update rule gives its menu item or toolbar button:
// the router fills one of these for a command number and the window that
// shows the item applies what was set.

#include <optional>
#include <string>

class CCmdUI {
public:
    explicit CCmdUI(unsigned id) : m_nID(id) {}

    void Enable(bool on = true) { m_enabled = on; }
    // 0 unchecked, 1 checked.
    void SetCheck(int check = 1) { m_checked = check != 0; }
    void SetText(const std::string& text) { m_text = text; }

    const unsigned m_nID;
    // Unset where no rule said anything.
    std::optional<bool> m_enabled;
    std::optional<bool> m_checked;
    std::optional<std::string> m_text;
};
