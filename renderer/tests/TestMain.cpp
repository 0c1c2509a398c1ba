#include "core/AttachCoreDLL.h"
#include "renderer/AttachRendererDLL.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    Orlun_MolecularDataModel::AttachCoreDLL();
    AttachRendererDLL();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
