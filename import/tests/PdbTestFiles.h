#pragma once
// Test support: PDB texts and files read and written through the handler, and
// the real files of tests/data and of datamodel's tests/data/pdb.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportPDB.h"
#include "import/tests/ReadText.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace PdbTestFiles {

using namespace Orlun_MolecularDataModel;

// The real files, with the folder each lies in.
inline const std::vector<std::string>& RealFiles()
{
    static const std::vector<std::string> files = {
        "1a0q.pdb", "1aon.pdb", "1d66.pdb", "1hpv.pdb", "1orc.pdb", "1tw7_charmm2namd_doubled_hex.pdb",
        "2jo4.pdb", "304d.pdb", "helix_amber.pdb", "pdb1ejg.pdb"};
    return files;
}

// A file's name as a test name: its stem, letters and digits only.
inline std::string TestName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param.substr(0, info.param.find('.'));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

inline std::string PathOf(const std::string& name)
{
    const std::string own = ZYL_TEST_DATA_DIR "/" + name;
    if (std::ifstream(own).good())
        return own;
    return ZYL_TEST_DATA_DIR "/../../../datamodel/tests/data/pdb/" + name;
}

inline std::string FileText(const std::string& name)
{
    return ReadText::FileText(PathOf(name));
}

// Reads text below parent as a file of that path would be; the handler's
// answer.
inline bool ReadPdb(ImportPDB& handler, const std::string& text, Object* parent, const std::string& path = "test.pdb")
{
    CMemFile file(text.data(), text.size());
    file.SetFilePath(path);
    CArchive ar(&file, CArchive::load);
    return handler.Import(ar, parent);
}

inline std::string WritePdb(ImportPDB& handler, Object* root, bool* written = nullptr)
{
    CMemFile file;
    bool result = false;
    {
        CArchive ar(&file, CArchive::store);
        result = handler.Export(ar, root);
    }
    if (written != nullptr)
        *written = result;
    const std::vector<uint8_t> bytes = file.Detach();
    return std::string(bytes.begin(), bytes.end());
}

template <typename T>
std::vector<T*> All(const Object* root)
{
    std::vector<T*> found;
    DescendentIterator walk(root, T::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        found.push_back(static_cast<T*>(object));
    return found;
}

// The lines of a text that begin with a record name.
inline std::vector<std::string> Records(const std::string& text, const std::string& name)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name, 0) == 0)
            lines.push_back(line);
    return lines;
}

} // namespace PdbTestFiles
