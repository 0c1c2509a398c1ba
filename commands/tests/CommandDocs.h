#pragma once
// Test support: documents read from the files of tests/data, their stored
// bytes, and the selections the command tests run under.

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportMOL.h"
#include "import/formats/ImportPDB.h"
#include "import/formats/MoleculeIO.h"
#include "platform/CFile.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/DocumentText.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace CommandDocs {

using namespace Orlun_MolecularDataModel;

inline std::string PathOf(const std::string& name)
{
    return ZYL_TEST_DATA_DIR "/" + name;
}

// A new document holding what the file of tests/data reads as.
inline std::unique_ptr<ChemDoc> Read(const std::string& name)
{
    MoleculeIO io;
    io.RegisterImporter(new ImportPDB);
    io.RegisterImporter(new ImportMOL);
    auto doc = std::make_unique<ChemDoc>();
    CFile file(PathOf(name), CFile::modeRead);
    EXPECT_TRUE(io.ImportMol(*doc, file)) << name << ": " << io.GetErrorMessage();
    return doc;
}

// The file's document, read once per test program: the replay suites start
// hundreds of cases from each file, and a copy of the tree costs less than a read.
inline const ChemDoc& ReadOnce(const std::string& name)
{
    static std::map<std::string, std::unique_ptr<ChemDoc>> read;
    std::unique_ptr<ChemDoc>& doc = read[name];
    if (!doc)
        doc = Read(name);
    return *doc;
}

// A new document holding a copy of what the file reads as.
inline std::unique_ptr<ChemDoc> ReadCopy(const std::string& name)
{
    auto doc = std::make_unique<ChemDoc>();
    doc->RestoreCheckpoint(&ReadOnce(name));
    return doc;
}

// The document as the native stream stores it.
inline ArchiveBytes::Bytes Bytes(ChemDoc& doc)
{
    return ArchiveBytes::Store([&](CArchive& ar) { doc.Serialize(ar); });
}

enum class Selection { nothing, part, all };

inline const char* NameOf(Selection selection)
{
    switch (selection) {
    case Selection::nothing:
        return "nothing";
    case Selection::part:
        return "part";
    case Selection::all:
        return "all";
    }
    return "";
}

// Part: every fifth object of the tree on its own, which leaves loose
// residues, atoms and chains selected.
inline void Select(ChemDoc& doc, Selection selection)
{
    TreeRoot* root = doc.GetTreeRoot();
    root->UnSelect(true);
    if (selection == Selection::all) {
        root->Select(true);
    } else if (selection == Selection::part) {
        DescendentIterator walk(root, false);
        int index = 0;
        while (Object* object = walk.GetNext())
            if (index++ % 5 == 0)
                object->Select(false);
    }
}

} // namespace CommandDocs
