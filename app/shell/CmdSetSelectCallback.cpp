/*
 * Parses a script line into a class type and a connection record, registers
 * SelectionChangedCallback on the document for that class, and formats each reported selection
 * change as a text line sent on the record's socket. Create refuses a line before any record is
 * made when the parser rejects it, the class is unknown or the host is not allowed.
 */
#include "app/shell/CmdSetSelectCallback.h"

#include "app/shell/CSelectionSocket.h"
#include "app/shell/RemoteLineParser.h"
#include "app/shell/SelectionConnection.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Event.h"
#include "datamodel/objects/Object.h"
#include "datamodel/objects/TreeNode.h"

#include <string>

using namespace Orlun_MolecularDataModel;

Command* CmdSetSelectCallback::Create(const char* args)
{
    // A null argument string is parsed as an empty one rather than passed on.
    const auto fields = RemoteLineParser::ParseSelectCallback(args == nullptr ? "" : args);
    if (!fields)
        return nullptr;
    const unsigned classType = Object::FindClassTypeCommon(fields->className);
    // A class type of 0 means the name matched no class.
    if (classType == 0)
        return nullptr;
    // A line from the link may not send the document's selection elsewhere.
    const std::string& required = SelectionConnection::GetRequiredHost();
    if (!required.empty() && fields->host != required)
        return nullptr;
    return new CmdSetSelectCallback(classType, fields->on,
                                    SelectionConnection::FindOrMake(fields->host, fields->port, fields->id, fields->tag));
}

Command* CmdSetSelectCallback::Copy() const
{
    return new CmdSetSelectCallback(*this);
}

bool CmdSetSelectCallback::Do(ChemDoc* doc)
{
    // The record goes in as the callback's data, which SelectionChangedCallback reads back from
    // the event.
    doc->SetSelectCallBack(m_classType, m_on, &SelectionChangedCallback, m_connection);
    return true;
}

void SelectionChangedCallback(Event& event)
{
    // Only selection-change events are reported; any other event reaching the same callback is
    // ignored.
    if (event.GetEventType() != TreeNode::eventSelectionChanged)
        return;
    const auto* record = static_cast<const SelectionConnection*>(event.GetData());
    if (record == nullptr || record->socket == nullptr)
        return;
    const TreeNode* node = event.GetTreeNode(true);
    if (node == nullptr)
        return;
    // Built in place: a selection of a large structure sends a line per atom.
    std::string line = "SelectionChanged ";
    line += node->GetCommonName();
    line += node->IsSelected() ? " +" : " -";
    line += node->GetInvariant();
    line += ' ';
    line += record->tag;
    line += "\r\n";
    record->socket->SendLine(line);
}
