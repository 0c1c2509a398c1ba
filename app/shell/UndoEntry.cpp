#include "app/shell/UndoEntry.h"

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Command.h"

using namespace Orlun_MolecularDataModel;

UndoEntry::UndoEntry(const Command* command)
    : m_command(command->Copy()),
      m_deferred(m_command != nullptr && command->WantsCheckpoint() == Command::wantsCheckpoint)
{
}

UndoEntry::UndoEntry() : m_deferred(true) {}

UndoEntry::~UndoEntry() = default;

std::string UndoEntry::GetName() const
{
    return m_command != nullptr ? m_command->GetName() : "Checkpoint";
}

std::string UndoEntry::GetErrorMessage() const
{
    return m_command != nullptr ? m_command->GetErrorMessage() : std::string();
}

void UndoEntry::DropCommand()
{
    m_command.reset();
}

bool UndoEntry::Apply(ChemDoc* doc)
{
    if (m_checkpoint != nullptr)
        return Restore(doc);
    return m_command != nullptr && m_command->Do(doc);
}

bool UndoEntry::Restore(ChemDoc* doc)
{
    if (m_checkpoint == nullptr || !doc->RestoreCheckpoint(m_checkpoint.get()))
        return false;
    if (m_replaced && m_command != nullptr)
        return m_command->Do(doc);
    return true;
}

bool UndoEntry::TryMerge(const Command* command, ChemDoc* doc)
{
    if (m_command == nullptr)
        return false;
    if (m_checkpoint == nullptr)
        return m_command->Merge(command);
    return MergeIntoCheckpoint(command, doc);
}

bool UndoEntry::MergeIntoCheckpoint(const Command* command, ChemDoc* doc)
{
    if (m_checkpoint == nullptr || m_command == nullptr)
        return false;
    if (m_command->WantsCheckpoint() != Command::noCheckpoint)
        return m_command->Merge(command) && MakeCheckpoint(doc);
    // The checkpoint plus a replacing command that absorbs the newer one is
    // the state now.
    if (m_replaced)
        return m_command->Merge(command);
    // The checkpoint holds the state after the own command: the newer one,
    // run again on it, gives the state now. Copied before the merge, so that
    // a failed copy leaves the entry as it was.
    std::unique_ptr<Command> replacing(command->Copy());
    if (replacing == nullptr || !m_command->Merge(command))
        return false;
    m_command = std::move(replacing);
    m_replaced = true;
    return true;
}

bool UndoEntry::MakeCheckpoint(ChemDoc* doc)
{
    m_checkpoint.reset(doc->CreateCheckpoint());
    // The new checkpoint already holds the command's effect.
    m_replaced = false;
    m_deferred = false;
    return m_checkpoint != nullptr;
}

void UndoEntry::DeferCheckpoint()
{
    m_checkpoint.reset();
    m_replaced = false;
    m_deferred = true;
}

void UndoEntry::TakeDeferredCheckpoint(ChemDoc* doc)
{
    if (m_deferred)
        MakeCheckpoint(doc);
}
