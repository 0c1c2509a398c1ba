/*
 * Runs every test in this binary after attaching the core, data model, chemistry, import and
 * command libraries, in that order, before gtest reads its flags.
 */
#include "chemistry/AttachChemistryDLL.h"
#include "commands/AttachCmdDLL.h"
#include "core/AttachCoreDLL.h"
#include "datamodel/objects/AttachDataModelDLL.h"
#include "import/formats/AttachImportDLL.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    Orlun_MolecularDataModel::AttachCoreDLL();
    Orlun_MolecularDataModel::AttachDataModelDLL();
    Orlun_MolecularDataModel::AttachChemistryDLL();
    Orlun_MolecularDataModel::AttachImportDLL();
    AttachCmdDLL();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
