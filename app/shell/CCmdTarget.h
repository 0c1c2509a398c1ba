#pragma once
// A receiver of numbered commands. Each target keeps a table of the numbers
// (or ranges) it handles, with a handler and an optional state rule; targets
// pass what they do not handle along the route view, document, child frame,
// main frame, application.

#include "app/shell/CCmdUI.h"

#include <functional>
#include <vector>

class CCmdTarget {
public:
    using Handler = std::function<void(unsigned id)>;
    using UpdateRule = std::function<void(CCmdUI& ui)>;

    virtual ~CCmdTarget() = default;

    // With ui null, runs the handler of id; otherwise applies its state rule
    // to ui (a handler without a rule enables the item). True when this
    // target has id.
    virtual bool OnCmdMsg(unsigned id, CCmdUI* ui);

    // Entries are searched in the order they were added.
    void OnCommand(unsigned id, Handler handler, UpdateRule rule = {});
    void OnCommandRange(unsigned first, unsigned last, Handler handler, UpdateRule rule = {});
    // A state rule alone: the item's state comes from here, its command from
    // a later target.
    void OnUpdate(unsigned id, UpdateRule rule);

private:
    struct Entry {
        unsigned first;
        unsigned last;
        Handler handler;
        UpdateRule rule;
    };
    std::vector<Entry> m_map;
};
