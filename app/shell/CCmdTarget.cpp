/*
 * Routes a command number through this target's own table, where the first matching entry in
 * insertion order decides.
 */
#include "app/shell/CCmdTarget.h"

#include <utility>

bool CCmdTarget::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    for (const Entry& entry : m_map) {
        if (id < entry.first || id > entry.last)
            continue;
        // Running a command skips entries without a handler, so an OnUpdate(5) added before
        // OnCommand(5) lets the later entry run. An update stops at the first entry that matches.
        if (ui == nullptr) {
            if (!entry.handler)
                continue;
            entry.handler(id);
            return true;
        }
        if (entry.rule)
            entry.rule(*ui);
        else
            ui->Enable(true);
        return true;
    }
    return false;
}

void CCmdTarget::OnCommand(unsigned id, Handler handler, UpdateRule rule)
{
    OnCommandRange(id, id, std::move(handler), std::move(rule));
}

void CCmdTarget::OnCommandRange(unsigned first, unsigned last, Handler handler, UpdateRule rule)
{
    m_map.push_back({first, last, std::move(handler), std::move(rule)});
}

void CCmdTarget::OnUpdate(unsigned id, UpdateRule rule)
{
    m_map.push_back({id, id, {}, std::move(rule)});
}
