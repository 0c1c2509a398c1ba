#include "core/AttachCoreDLL.h"
#include "renderer/AttachRendererDLL.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Test programs run side by side: llvmpipe would otherwise start a
    // thread per core in each. Read once, before the first context.
    setenv("LP_NUM_THREADS", "2", 0);
    Orlun_MolecularDataModel::AttachCoreDLL();
    AttachRendererDLL();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
