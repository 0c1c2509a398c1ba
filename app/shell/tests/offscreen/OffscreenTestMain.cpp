// Qt without a display: the offscreen platform, and every library attached.

#include "chemistry/AttachChemistryDLL.h"
#include "commands/AttachCmdDLL.h"
#include "core/AttachCoreDLL.h"
#include "datamodel/objects/AttachDataModelDLL.h"
#include "import/formats/AttachImportDLL.h"
#include "renderer/AttachRendererDLL.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Set before the QApplication below is built, so Qt uses its offscreen platform and no display
    // is needed; the final 1 replaces any value already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The final 0 keeps a value the environment already holds, so a caller can choose another
    // count.
    setenv("LP_NUM_THREADS", "2", 0);
    Orlun_MolecularDataModel::AttachCoreDLL();
    Orlun_MolecularDataModel::AttachDataModelDLL();
    Orlun_MolecularDataModel::AttachChemistryDLL();
    Orlun_MolecularDataModel::AttachImportDLL();
    AttachCmdDLL();
    AttachRendererDLL();
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
