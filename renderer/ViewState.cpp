/*
 * Gives one view's pixel width, halved in side-by-side stereo.
 */
#include "renderer/ViewState.h"

#include <algorithm>

int ViewState::GetViewWidth() const
{
    return IsSideBySide() ? std::max(windowSize.cx / 2, 1) : windowSize.cx;
}
