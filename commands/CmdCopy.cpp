#include "commands/CmdCopy.h"

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"

#include <memory>
#include <new>

using namespace Orlun_MolecularDataModel;

CmdCopy::CmdCopy(CArchive* ar) : m_archive(ar) {}

CmdCopy::CmdCopy(const CmdCopy& other) : Command(other) {}

CmdCopy& CmdCopy::operator=(const CmdCopy& other)
{
    Command::operator=(other);
    m_archive = nullptr;
    return *this;
}

Command* CmdCopy::Copy() const
{
    return new CmdCopy(*this);
}

bool CmdCopy::IsSuitable(const ChemDoc* doc) const
{
    return doc != nullptr && doc->GetTreeRoot()->HasDescendent(Object::classType);
}

bool CmdCopy::Do(ChemDoc* doc)
{
    if (doc == nullptr || m_archive == nullptr || m_archive->IsLoading())
        return false;
    // Nothing selected: the document is written as it is, which is what a copy
    // of it would write but for the selection, and a paste selects what it
    // pastes. No copy of a large tree is made for that.
    if (!doc->GetTreeRoot()->IsAnySelected())
        doc->Serialize(*m_archive);
    else
        CopyOf(*doc)->Serialize(*m_archive);
    return true;
}

std::unique_ptr<ChemDoc> CmdCopy::CopyOf(const ChemDoc& doc)
{
    if (!doc.GetTreeRoot()->IsAnySelected()) {
        std::unique_ptr<ChemDoc> whole(doc.CreateCheckpoint());
        if (whole == nullptr)
            throw std::bad_alloc();
        return whole;
    }
    // The whole tree is copied so that the copied objects keep their references
    // to one another.
    std::unique_ptr<TreeRoot> copy(static_cast<TreeRoot*>(doc.GetTreeRoot()->TreeCopy()));
    OrdCollection topmost;
    copy->GetSelectionSet(topmost, TreeRoot::topmostObjects);
    for (int i = 0; i < topmost.GetSize(); ++i)
        topmost.GetAt(i)->SetParent(copy.get());
    {
        // What is left unselected at the top goes, last first.
        TreeRoot unselected;
        for (int i = copy->GetNumChildren() - 1; i >= 0; --i) {
            TreeNode* child = copy->TreeNode::GetChild(i);
            if (!child->IsSelected())
                child->SetParent(&unselected);
        }
    }

    auto written = std::make_unique<ChemDoc>();
    DataModelOptions options;
    doc.GetOptions(options);
    written->SetOptions(options);
    written->SetTreeRoot(std::move(copy));
    return written;
}
