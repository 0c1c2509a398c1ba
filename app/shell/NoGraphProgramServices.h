#pragma once
// The program's answers to its own commands when it runs without a window
// (-NoGraph): pictures are drawn off screen, and no one is asked.

#include "app/shell/AppProgramServices.h"

class NoGraphProgramServices : public AppProgramServices {
protected:
    // A picture too large for the free memory fails.
    bool AllowLargePicture() override { return false; }
};
