#include "app/shell/RegisterFileFormats.h"

#include "app/shell/ImportConnection.h"
#include "app/shell/ImportScript.h"

#include "import/formats/ExportPOVRay.h"
#include "import/formats/ExportVRML.h"
#include "import/formats/ImportBrisel.h"
#include "import/formats/ImportCAR.h"
#include "import/formats/ImportCIF.h"
#include "import/formats/ImportCambridge.h"
#include "import/formats/ImportGRD.h"
#include "import/formats/ImportMOL.h"
#include "import/formats/ImportPDB.h"
#include "import/formats/ImportQRT.h"
#include "import/formats/ImportQRV.h"
#include "import/formats/ImportQuendra.h"
#include "import/formats/ImportQuendraChm.h"
#include "import/formats/ImportSMI.h"
#include "import/formats/ImportSketch.h"
#include "import/formats/ImportTripos.h"
#include "import/formats/ImportXYZ.h"
#include "import/formats/MoleculeIO.h"

using namespace Orlun_MolecularDataModel;

void RegisterFileFormats(MoleculeIO& io)
{
    // Importers. The native document comes before the PDB files;
    // the CAR, Cambridge and Brisel files between them and Sybyl MOL2; the
    // data-model text and pharmacophore files and CIF between that and XYZ;
    // the sketch and grid files after XYZ.
    io.RegisterImporter(new ImportQRV);
    // Files opened in the program get their "Active Site" groups.
    auto* pdbReader = new ImportPDB;
    pdbReader->SetCollectSITEs(true);
    io.RegisterImporter(pdbReader);
    io.RegisterImporter(new ImportMOL);
    io.RegisterImporter(new ImportCAR);
    io.RegisterImporter(new ImportCambridge);
    io.RegisterImporter(new ImportBrisel);
    io.RegisterImporter(new ImportTripos);
    io.RegisterImporter(new ImportQRT);
    io.RegisterImporter(new ImportQuendra);
    io.RegisterImporter(new ImportQuendraChm);
    io.RegisterImporter(new ImportCIF);
    io.RegisterImporter(new ImportXYZ);
    io.RegisterImporter(new ImportSketch);
    io.RegisterImporter(new ImportGRD);
    // The program's own: connection files and scripts, last, so that they
    // are asked first.
    io.RegisterImporter(new ImportConnection);
    io.RegisterImporter(new ImportScript);
    // Exporters. The native document comes before the PDB files;
    // the pharmacophore files, the scenes and SMILES after XYZ.
    io.RegisterExporter(new ImportQRV);
    io.RegisterExporter(new ImportPDB);
    io.RegisterExporter(new ImportMOL);
    io.RegisterExporter(new ImportXYZ);
    io.RegisterExporter(new ImportQuendra);
    io.RegisterExporter(new ImportQuendraChm);
    io.RegisterExporter(new ExportVRML);
    io.RegisterExporter(new ExportPOVRay);
    io.RegisterExporter(new ImportSMI);
}
