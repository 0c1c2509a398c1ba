#pragma once
// Test support: documents read from the files of tests/data, their stored
// bytes, and the selections the command tests run under.

#include "commands/CmdCellParameters.h"
#include "commands/CmdCreateFeature.h"
#include "commands/CmdSproutLine.h"
#include "commands/CmdSproutTextBox.h"
#include "commands/CmdSproutTextString.h"
#include "commands/CmdSurface.h"
#include "commands/CmdTupleMonitor.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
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
#include <vector>

namespace CommandDocs {

using namespace Orlun_MolecularDataModel;

inline std::string PathOf(const std::string& name)
{
    return ZYL_TEST_DATA_DIR "/" + name;
}

// The molecule file the catalogue's import sample reads.
inline std::string ImportSample()
{
    return PathOf("egfr-3.sdf");
}

// Documents no file holds, built from files and commands; null for any
// other name.
inline std::unique_ptr<ChemDoc> Built(const std::string& name);

// Adds what the file of tests/data reads as to doc.
inline void ReadInto(ChemDoc& doc, const std::string& name)
{
    MoleculeIO io;
    io.RegisterImporter(new ImportPDB);
    io.RegisterImporter(new ImportMOL);
    CFile file(PathOf(name), CFile::modeRead);
    EXPECT_TRUE(io.ImportMol(doc, file)) << name << ": " << io.GetErrorMessage();
}

// A new document holding what the file of tests/data reads as, or a built one.
inline std::unique_ptr<ChemDoc> Read(const std::string& name)
{
    if (std::unique_ptr<ChemDoc> built = Built(name))
        return built;
    auto doc = std::make_unique<ChemDoc>();
    ReadInto(*doc, name);
    return doc;
}

// The file's document, read once per test program: the replay suites start
// hundreds of cases from each file.
inline const ChemDoc& ReadOnce(const std::string& name)
{
    static std::map<std::string, std::unique_ptr<ChemDoc>> read;
    std::unique_ptr<ChemDoc>& doc = read[name];
    if (!doc)
        doc = Read(name);
    return *doc;
}

// The document as the native stream stores it.
inline ArchiveBytes::Bytes Bytes(ChemDoc& doc)
{
    return ArchiveBytes::Store([&](CArchive& ar) { doc.Serialize(ar); });
}

enum class Selection { nothing, part, all, pair };

inline const char* NameOf(Selection selection)
{
    switch (selection) {
    case Selection::nothing:
        return "nothing";
    case Selection::part:
        return "part";
    case Selection::all:
        return "all";
    case Selection::pair:
        return "pair";
    }
    return "";
}

// The objects of class T below parent, in tree order.
template <typename T>
std::vector<T*> Below(const Object* parent)
{
    std::vector<T*> found;
    DescendentIterator walk(parent, T::classType, false);
    while (Object* object = walk.GetNext())
        found.push_back(static_cast<T*>(object));
    return found;
}

// Part: every fifth object of the tree on its own, which leaves loose
// residues, atoms and chains selected. Pair: the first heavy atom of each of
// the first two molecules, as tethers, fusing and features take them.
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
    } else if (selection == Selection::pair) {
        const std::vector<Molecule*> molecules = Below<Molecule>(root);
        for (size_t i = 0; i < 2 && i < molecules.size(); ++i)
            for (Atom3d* atom : Below<Atom3d>(molecules[i]))
                if (atom->GetAtomicNumber() != 1) {
                    atom->Select(false);
                    break;
                }
    }
}

// ---- Built documents

inline void Run(ChemDoc& doc, Command* command)
{
    std::unique_ptr<Command> owned(command);
    EXPECT_TRUE(owned->Do(&doc)) << owned->GetName() << " while building a document";
}

// egfr-3.sdf in a built P1 cell, with a text box, a text string, a line and
// the surfaces of its first two molecules.
inline std::unique_ptr<ChemDoc> CellAnnotationsSurfaces()
{
    std::unique_ptr<ChemDoc> doc = Read("egfr-3.sdf");
    TreeRoot* root = doc->GetTreeRoot();
    Run(*doc, new CmdCellParameters(Point3d(90.0, 90.0, 90.0), Point3d(30.0, 30.0, 30.0), false));
    Run(*doc, CmdSproutTextBox::Create("10 20 30 Hello"));
    Run(*doc, CmdSproutTextString::Create("12 34 Binding pocket"));
    Run(*doc, new CmdSproutLine(Point2d(10, 20), Point2d(110, 80), Color(255, 255, 0), 2.0));
    const std::vector<Molecule*> molecules = Below<Molecule>(root);
    EXPECT_GE(molecules.size(), 2u);
    for (size_t i = 0; i < 2 && i < molecules.size(); ++i) {
        root->UnSelect(true);
        molecules[i]->Select(true);
        Run(*doc, new CmdSurface);
    }
    root->UnSelect(true);
    return doc;
}

// The first cdk2.sdf record twice, the second copy turned and shifted with
// one atom hidden and one coloured apart from its element, a distance query
// on the first and three tethers between them.
inline std::unique_ptr<ChemDoc> Cdk2TethersQuery()
{
    auto doc = std::make_unique<ChemDoc>();
    ReadInto(*doc, "cdk2-1.sdf");
    ReadInto(*doc, "cdk2-1.sdf");
    TreeRoot* root = doc->GetTreeRoot();
    const std::vector<Molecule*> molecules = Below<Molecule>(root);
    EXPECT_EQ(molecules.size(), 2u);
    if (molecules.size() != 2)
        return doc;
    const std::vector<Atom3d*> first = Below<Atom3d>(molecules[0]);
    const std::vector<Atom3d*> second = Below<Atom3d>(molecules[1]);
    for (Atom3d* atom : second) {
        const Point3d p = atom->GetXYZ();
        atom->SetXYZ(Point3d(5.0 - p.GetY(), p.GetX() - 3.0, p.GetZ() + 2.0));
    }
    second[3]->SetInvisible(true);
    second[4]->SetColor(Color(10, 200, 30));
    // The query first: it takes in the molecule, which the tethers then reach.
    root->UnSelect(true);
    first[0]->Select(false);
    first[5]->Select(false);
    Run(*doc, new CmdCreateFeature("Distance", "2.5 4.0", ""));
    for (size_t i : {size_t{0}, size_t{12}, size_t{24}}) {
        root->UnSelect(true);
        first[i]->Select(false);
        second[i]->Select(false);
        Run(*doc, new CmdTupleMonitor);
    }
    root->UnSelect(true);
    return doc;
}

inline std::unique_ptr<ChemDoc> Built(const std::string& name)
{
    if (name == "cell-annotations-surfaces")
        return CellAnnotationsSurfaces();
    if (name == "cdk2-tethers-query")
        return Cdk2TethersQuery();
    return nullptr;
}

} // namespace CommandDocs
