#include "fuzz/FuzzTargets.h"
#include "fuzz/RegistryRead.h"

#include "core/DisplayList3D.h"
#include "datamodel/graphics/IsosurfaceObject.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportGRD.h"

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

void ReadGridFile(const uint8_t* data, size_t size)
{
    ChemDoc doc;
    if (!ReadThroughRegistry(new ImportGRD, "grd", doc, data, size))
        return;
    DescendentIterator walk(doc.GetTreeRoot(), IsosurfaceObject::classType, false);
    auto* surface = static_cast<IsosurfaceObject*>(walk.GetNext());
    Require(surface != nullptr && walk.GetNext() == nullptr, "a grid read builds other than one isosurface");
    const NComponentVolume<float>& grid = surface->GetVolume();
    Require(static_cast<int64_t>(grid.GetComponent(0).size()) == grid.GetNumPoints(),
            "a grid read holds other than one value a point");
    DisplayList3D list;
    surface->NormalDisplay(list);
}

} // namespace ZylFuzz
