/*
 * Command that writes a stored set of options into a document, and merges repeated commands of the
 * same name by taking over only the newer clipping adjustments.
 */
#include "app/shell/CmdSetOptions.h"

CmdSetOptions::CmdSetOptions(const DataModelOptions& options, const char* name)
    : m_options(options), m_name(name != nullptr ? name : "Set Options")
{
}

Orlun_MolecularDataModel::Command* CmdSetOptions::Copy() const
{
    return new CmdSetOptions(*this);
}

bool CmdSetOptions::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    m_options.UpdateOptions(*doc);
    return true;
}

bool CmdSetOptions::Merge(const Command* other)
{
    const auto* same = dynamic_cast<const CmdSetOptions*>(other);
    if (same == nullptr || same->m_name != m_name)
        return false;
    // Other options keep this command's values; only the two clipping fields follow the later
    // command.
    m_options.SetZFarAdj(same->m_options.GetZFarAdj());
    m_options.SetZNearAdj(same->m_options.GetZNearAdj());
    return true;
}
