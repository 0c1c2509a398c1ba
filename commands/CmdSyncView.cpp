/*
 * Holds a model matrix and view size and writes both into a document in Do. Merge lets consecutive
 * syncs collapse into one command that holds the latest view.
 */
#include "commands/CmdSyncView.h"

#include "datamodel/objects/ChemDoc.h"

using namespace Orlun_MolecularDataModel;

// The default view size is read from a freshly built ChemDoc.
CmdSyncView::CmdSyncView() : m_matrix(Matrix4x4::IdentityMatrix), m_viewSize(ChemDoc().GetViewSize()) {}

CmdSyncView::CmdSyncView(const Matrix4x4& matrix, float viewSize) : m_matrix(matrix), m_viewSize(viewSize) {}

Command* CmdSyncView::Copy() const
{
    return new CmdSyncView(*this);
}

bool CmdSyncView::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    doc->SetMatrix(m_matrix);
    doc->SetViewSize(m_viewSize);
    return true;
}

bool CmdSyncView::Merge(const Command* other)
{
    // The names are compared first and then the dynamic type, and both must match.
    if (other == nullptr || other->GetName() != GetName())
        return false;
    const auto* newer = dynamic_cast<const CmdSyncView*>(other);
    if (newer == nullptr)
        return false;
    // Only the view is taken from the newer command; this command keeps its place.
    m_matrix = newer->m_matrix;
    m_viewSize = newer->m_viewSize;
    return true;
}
