#include "fuzz/FuzzTargets.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ClipboardMOL.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <vector>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

void ReadClipboardMol(const uint8_t* data, size_t size)
{
    ClipboardMOL handler;
    TreeRoot pasted;
    {
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load);
        // A molecule without atoms is not copied: a paste of only those
        // leaves nothing to paste again.
        if (!handler.Import(ar, &pasted) || pasted.GetNumDescendents(Atom::classType) == 0)
            return;
    }
    CMemFile copied;
    {
        CArchive ar(&copied, CArchive::store);
        if (!handler.Export(ar, &pasted))
            return; // a molecule too large for the molfile's columns
    }
    const std::vector<uint8_t> bytes = copied.Detach();
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    TreeRoot again;
    Require(handler.Import(ar, &again), "copied molecules do not paste");
    Require(again.GetNumDescendents(Atom::classType) == pasted.GetNumDescendents(Atom::classType),
            "copied molecules paste with other atoms");
    Require(again.GetNumDescendents(Bond::classType) == pasted.GetNumDescendents(Bond::classType),
            "copied molecules paste with other bonds");
}

} // namespace ZylFuzz
