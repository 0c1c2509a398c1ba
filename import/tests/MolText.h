#pragma once
// Test support of the MOL handler: molfile lines in their V2000 columns, texts
// read into a tree and trees written to text.

#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/Object.h"
#include "import/formats/ImportMOL.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "platform/NumberText.h"

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

// The reader without the pass after reading: what the records say, nothing
// added (no rings, charges or clean-up from the chemistry).
class RecordsOnly : public ImportMOL {
public:
    Importer* Copy() const override { return new RecordsOnly(*this); }
    void PostProcess(Object*) override {}
};

namespace MolText {

inline std::string Header(const std::string& title, int atoms, int bonds, int lists = 0)
{
    return title + "\n  Tessalyne         3D                             0\n\n" +
           NumberText::Format("%3d%3d%3d  0  0  0  0  0  0  0999 V2000\n", atoms, bonds, lists);
}

inline std::string AtomLine(double x, double y, double z, const char* symbol, int chargeCode = 0, int parity = 0,
                            int mapping = 0)
{
    return NumberText::Format("%10.4f%10.4f%10.4f %-3s 0%3d%3d  0  0  0  0  0  0%3d  0  0\n", x, y, z, symbol,
                              chargeCode, parity, mapping);
}

inline std::string BondLine(int atom1, int atom2, int type, int stereo = 0)
{
    return NumberText::Format("%3d%3d%3d%3d  0  0  0\n", atom1, atom2, type, stereo);
}

// Methanol-like: C1 and O2 bonded, then "M  END".
inline std::string Small(const std::string& title)
{
    return Header(title, 2, 1) + AtomLine(0, 0, 0, "C") + AtomLine(1.4, 0, 0, "O") + BondLine(1, 2, 1) + "M  END\n";
}

// Reads text below parent; the answer of Import.
inline bool Read(ImportMOL& reader, const std::string& text, Object* parent)
{
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    return reader.Import(ar, parent);
}

// The molecules below root, in tree order.
inline std::vector<Molecule*> Molecules(const Object* root)
{
    std::vector<Molecule*> molecules;
    DescendentIterator walk(root, Molecule::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        molecules.push_back(static_cast<Molecule*>(object));
    return molecules;
}

// The children of parent of class T (T::classType), in order.
template <typename T>
std::vector<T*> ChildrenOf(const Object* parent)
{
    std::vector<T*> children;
    for (int i = 0; i < parent->GetNumChildren(); ++i)
        if (parent->GetChild(i)->IsA(T::classType))
            children.push_back(static_cast<T*>(parent->GetChild(i)));
    return children;
}

// What Export writes for the tree below root; ok takes its answer.
inline std::string Write(ImportMOL& writer, Object* root, bool& ok)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ok = writer.Export(ar, root);
    }
    const std::vector<uint8_t> bytes = file.Detach();
    return {bytes.begin(), bytes.end()};
}

} // namespace MolText

} // namespace Orlun_MolecularDataModel
