// Opens one molecule file the way the program does, through the registry of
// every file format into a new document, and says what was read. Timed from
// outside as a whole process (start-up included) by open_file_peers.py. The
// document stays open until the process ends, as in the program: its
// teardown is not part of an open.
//   zyl_open_file <file>

#include "app/shell/RegisterFileFormats.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

struct Counts {
    int molecules = 0;
    int atoms = 0;
    int bonds = 0;
};

// In one walk of the tree: the count is what the process says, not what it times.
Counts CountObjects(const TreeNode* root)
{
    Counts counts;
    std::vector<const TreeNode*> pending{root};
    while (!pending.empty()) {
        const TreeNode* node = pending.back();
        pending.pop_back();
        for (int i = 0; i < node->GetNumChildren(); ++i) {
            const TreeNode* child = node->GetChild(i);
            // The common classes by one call, the others up their class chain.
            const unsigned type = child->GetClassType();
            if (type == Atom3d::classType || (type != Bond::classType && child->IsA(Atom3d::classType)))
                ++counts.atoms;
            else if (type == Bond::classType || child->IsA(Bond::classType))
                ++counts.bonds;
            else if (child->IsA(Molecule::classType))
                ++counts.molecules;
            if (child->GetNumChildren() > 0)
                pending.push_back(child);
        }
    }
    return counts;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    const size_t dot = path.rfind('.');
    const std::string type = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    try {
        MoleculeIO io;
        RegisterFileFormats(io);
        // Left open when the process ends, as the program leaves it.
        ChemDoc& doc = *new ChemDoc;
        CFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        if (!io.ImportMol(doc, ar, type)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), io.GetErrorMessage().c_str());
            return 1;
        }
        const Counts counts = CountObjects(doc.GetTreeRoot());
        std::printf("%s: %d molecules, %d atoms, %d bonds\n", path.c_str(), counts.molecules, counts.atoms,
                    counts.bonds);
        std::fflush(stdout);
        std::_Exit(0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
        return 1;
    }
    return 0;
}
