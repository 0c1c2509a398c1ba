#pragma once
// GroEL-GroES (1aon, 58,870 atoms) read by the PDB reader into a document:
// the large real structure that the command benchmarks work on.

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportPDB.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"

#include <cstdlib>
#include <memory>

namespace GroelDocument {

// A benchmark without its structure measures nothing: a failed read stops.
inline void ReadInto(Orlun_MolecularDataModel::ChemDoc& doc)
{
    using namespace Orlun_MolecularDataModel;
    CFile file(ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    ImportPDB reader;
    if (!reader.Import(ar, doc.GetTreeRoot()))
        std::abort();
}

inline std::unique_ptr<Orlun_MolecularDataModel::ChemDoc> Read()
{
    auto doc = std::make_unique<Orlun_MolecularDataModel::ChemDoc>();
    ReadInto(*doc);
    return doc;
}

} // namespace GroelDocument
