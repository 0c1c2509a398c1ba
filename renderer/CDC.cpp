/*
 * Tracks the last target made current, forgetting it when that target is destroyed.
 */
#include "renderer/CDC.h"

namespace {

const CDC* lastCurrent = nullptr;

} // namespace

CDC::~CDC()
{
    if (lastCurrent == this)
        lastCurrent = nullptr;
}

const CDC* CDC::GetLastCurrent()
{
    return lastCurrent;
}

void CDC::SetLastCurrent(const CDC* dc)
{
    lastCurrent = dc;
}
