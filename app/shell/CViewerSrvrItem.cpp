/*
 * Offers a copy of a document as clipboard or drag data: always in the native format, and in two
 * molfile forms when the document holds a query or a molecule with at least one atom. That choice
 * is made once, at construction. Data is produced only when a reader asks for it, by exporting
 * through an archive into a memory file.
 */
#include "app/shell/CViewerSrvrItem.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/Query.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ClipboardMOL.h"
#include "import/formats/ImportQRV.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <QByteArray>

using namespace Orlun_MolecularDataModel;

namespace {

// Walks every descendant of the tree root; any query counts, but a molecule counts only if it has
// an atom, so an empty document offers the native format alone.
bool HasMolfileContent(const ChemDoc& doc)
{
    DescendentIterator walk(doc.GetTreeRoot(), false);
    while (const Object* object = walk.GetNext()) {
        if (object->IsA(Query::classType))
            return true;
        if (object->IsA(Molecule::classType)) {
            DescendentIterator atoms(object, Atom::classType, false);
            if (atoms.GetNext() != nullptr)
                return true;
        }
    }
    return false;
}

// The archive lives in an inner scope so it is flushed and destroyed before Detach takes the
// buffer.
template <typename Write>
std::string Render(Write write)
{
    CMemFile file(4096);
    {
        CArchive ar(&file, CArchive::store, 4096);
        write(ar);
        ar.Flush();
    }
    const std::vector<uint8_t> bytes = file.Detach();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// Takes ownership of copy, which must not be null because it is dereferenced here.
CViewerSrvrItem::CViewerSrvrItem(std::unique_ptr<ChemDoc> copy)
    : m_doc(std::move(copy)), m_offersMolfile(HasMolfileContent(*m_doc))
{
}

QStringList CViewerSrvrItem::formats() const
{
    // The native format is listed first, ahead of the molfile formats.
    QStringList list{nativeFormat};
    if (m_offersMolfile)
        list << molfileFormat << molfileText;
    return list;
}

bool CViewerSrvrItem::hasFormat(const QString& mimeType) const
{
    return formats().contains(mimeType);
}

QVariant CViewerSrvrItem::retrieveData(const QString& mimeType, QMetaType) const
{
    // A reader's request, rendered now: nothing may escape into the toolkit.
    try {
        std::string bytes;
        if (mimeType == nativeFormat)
            bytes = RenderNative(*m_doc);
        else if (m_offersMolfile && mimeType == molfileFormat)
            bytes = RenderMolfile(*m_doc);
        else if (m_offersMolfile && mimeType == molfileText)
            bytes = UnpackMolfile(RenderMolfile(*m_doc));
        else
            return {};
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } catch (...) {
        return {};
    }
}

std::string CViewerSrvrItem::RenderMolfile(ChemDoc& doc)
{
    std::string bytes = Render([&doc](CArchive& ar) { ClipboardMOL().ExportChemDoc(ar, doc); });
    // An export that writes nothing is replaced by a minimal empty molfile.
    return bytes.empty() ? EmptyMolfile() : bytes;
}

std::string CViewerSrvrItem::RenderNative(ChemDoc& doc)
{
    return Render([&doc](CArchive& ar) { ImportQRV().ExportChemDoc(ar, doc); });
}

std::string CViewerSrvrItem::UnpackMolfile(const std::string& packed)
{
    return ClipboardMOL::Unpack(packed);
}

std::string CViewerSrvrItem::EmptyMolfile()
{
    static const char* const lines[] = {
        "Empty",
        "  Orxeline          3D                             0",
        "",
        "  0  0  0  0  0  0  0  0  0  0999 V2000",
        "M  END",
    };
    // Each line goes in as one length byte followed by its text, so every line must fit in a
    // single char.
    std::string bytes;
    for (const char* line : lines) {
        const std::string text(line);
        bytes += static_cast<char>(text.size());
        bytes += text;
    }
    return bytes;
}
