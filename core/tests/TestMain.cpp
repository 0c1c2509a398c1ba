/*
 * Attaches the core module, then runs every registered Google Test.
 */
#include "core/AttachCoreDLL.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    Orlun_MolecularDataModel::AttachCoreDLL();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
