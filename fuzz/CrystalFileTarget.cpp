/*
 * Cambridge and CAR inputs read through the registry must leave atoms when they succeed. A CAR
 * input is split at its first connectivity marker: the bytes before it form the archive, and the
 * text from it on is served by MemoryCAR as the connectivity file.
 */
#include "fuzz/FuzzTargets.h"
#include "fuzz/RegistryRead.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportCAR.h"
#include "import/formats/ImportCambridge.h"
#include "platform/CMemFile.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

namespace {

// The CAR reader with its connectivity file taken from memory.
class MemoryCAR : public ImportCAR {
public:
    explicit MemoryCAR(std::string mdf) : m_mdf(std::move(mdf)) {}
    // Copies keep the connectivity text, so a copy made of this reader still serves it from
    // memory.
    Importer* Copy() const override { return new MemoryCAR(*this); }

protected:
    std::unique_ptr<CFile> OpenConnectivityFile(const std::string&) override
    {
        // With no marker in the input the text is empty and no connectivity file is offered.
        if (m_mdf.empty())
            return nullptr;
        return std::make_unique<CMemFile>(m_mdf.data(), m_mdf.size());
    }

private:
    std::string m_mdf;
};

// What a read kept, more than the molecule the document held before.
void RequireAtomsRead(ChemDoc& doc)
{
    Require(doc.GetTreeRoot()->GetNumDescendents(Atom3d::classType) > 1, "a read succeeded without atoms");
}

} // namespace

void ReadCambridgeFile(const uint8_t* data, size_t size)
{
    ChemDoc doc;
    if (ReadThroughRegistry(new ImportCambridge, "csd", doc, data, size))
        RequireAtomsRead(doc);
}

void ReadCarFile(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // find gives npos with no marker; min turns that into the size, so "abc" splits at 3: all
    // archive, empty connectivity text.
    const size_t split = std::min(input.find("!KORVAT molecular_data"), input.size());
    const std::string_view archive = input.substr(0, split);
    ChemDoc doc;
    if (ReadThroughRegistry(new MemoryCAR(std::string(input.substr(split))), "car", doc,
                            reinterpret_cast<const uint8_t*>(archive.data()), archive.size()))
        RequireAtomsRead(doc);
}

} // namespace ZylFuzz
