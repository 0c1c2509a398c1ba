#pragma once
// Helpers of the readers' tests: a text or a test file read by a handler, and
// the molecules it built.

#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/DescendentIterator.h"
#include "import/formats/Importer.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel::ReadText {

inline bool Import(Importer& handler, const std::string& text, Object* parent)
{
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    return handler.Import(ar, parent);
}

inline std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string TestFile(const std::string& name)
{
    return FileText(std::string(ZYL_TEST_DATA_DIR) + "/" + name);
}

inline std::vector<Molecule*> Molecules(const Object* parent)
{
    std::vector<Molecule*> molecules;
    DescendentIterator walk(parent, Molecule::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        molecules.push_back(static_cast<Molecule*>(object));
    return molecules;
}

// What a handler writes of the tree below root.
inline std::string Export(Importer& handler, Object* root)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(handler.Export(ar, root));
    }
    const std::vector<uint8_t> bytes = file.Detach();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace Orlun_MolecularDataModel::ReadText
