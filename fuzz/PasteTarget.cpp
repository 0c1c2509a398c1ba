/*
 * Pastes the fuzz bytes, read as an archive, into a small document and checks the outcome. A paste
 * that throws must leave the document's serialized bytes unchanged, and one that returns must
 * report success. The resulting document is then copied with CmdCopy and pasted into an empty
 * document, which must end up with the same number of Atom3d objects.
 */
#include "fuzz/FuzzTargets.h"

#include "commands/CmdCopy.h"
#include "commands/CmdPaste.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CMemFile.h"
#include "tests/support/ArchiveBytes.h"

#include <memory>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

namespace {

// Serializes the whole document, so two snapshots compare equal only if every stored byte matches.
ArchiveBytes::Bytes Stored(ChemDoc& doc)
{
    return ArchiveBytes::Store([&](CArchive& ar) { doc.Serialize(ar); });
}

} // namespace

void PasteArchive(const uint8_t* data, size_t size)
{
    // A small document with one atom selected: a paste must clear that only
    // once it has read what it pastes.
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    // Three carbon atoms are placed 1.5 apart along x, at 0, 1.5 and 3.0.
    for (int i = 0; i < 3; ++i)
        (new Atom3d(molecule, "C"))->SetXYZ(Point3d(i * 1.5, 0, 0));
    static_cast<Object*>(molecule->GetChild(1))->Select(false);
    // The snapshot is taken after the selection, so a failed paste that cleared it shows up as a
    // difference.
    const ArchiveBytes::Bytes before = Stored(doc);

    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    CmdPaste paste(&ar);
    bool pasted = false;
    try {
        pasted = paste.Do(&doc);
    } catch (const CException&) {
        Require(Stored(doc) == before, "a paste that failed changed the document");
        return;
    }
    Require(pasted, "a paste read its data and then failed");

    // What the paste made copies and pastes again with as many atoms.
    const ArchiveBytes::Bytes copied = ArchiveBytes::Store([&](CArchive& out) {
        CmdCopy copy(&out);
        doc.GetTreeRoot()->UnSelect(true);
        Require(copy.Do(&doc), "the pasted document does not copy");
    });
    ChemDoc again;
    ArchiveBytes::Load(copied, [&](CArchive& in) {
        CmdPaste second(&in);
        Require(second.Do(&again), "a copy of the pasted document does not paste");
    });
    // The count includes the three starting atoms, so the copy must carry them into the empty
    // document as well as the pasted ones.
    Require(again.GetTreeRoot()->GetNumDescendents(Atom3d::classType) ==
                doc.GetTreeRoot()->GetNumDescendents(Atom3d::classType),
            "a copy of the pasted document pastes with other atoms");
}

} // namespace ZylFuzz
