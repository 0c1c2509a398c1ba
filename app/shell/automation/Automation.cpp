#include "app/shell/automation/Automation.h"

#include "app/shell/automation/ViewerObject.h"

#include <algorithm>
#include <vector>

namespace {

// Weak: a caller's dropping the object still frees it.
std::vector<std::weak_ptr<ViewerObject>>& MadeViewers()
{
    static std::vector<std::weak_ptr<ViewerObject>> viewers;
    return viewers;
}

} // namespace

std::shared_ptr<IViewer> CreateViewer()
{
    std::vector<std::weak_ptr<ViewerObject>>& viewers = MadeViewers();
    std::erase_if(viewers, [](const std::weak_ptr<ViewerObject>& viewer) { return viewer.expired(); });
    std::shared_ptr<ViewerObject> viewer = ViewerObject::Create();
    viewers.push_back(viewer);
    return viewer;
}

void ForgetAutomationObjects()
{
    MadeViewers().clear();
}

void DisconnectAutomationObjects()
{
    // Taken first: a disconnect may drop the last hold of another.
    const std::vector<std::weak_ptr<ViewerObject>> viewers = std::move(MadeViewers());
    MadeViewers().clear();
    for (const std::weak_ptr<ViewerObject>& weak : viewers) {
        if (const std::shared_ptr<ViewerObject> viewer = weak.lock())
            viewer->Disconnect();
    }
}
