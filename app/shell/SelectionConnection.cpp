/*
 * Keeps the selection-connection records in a function-local static list that owns them, and the
 * required host in a static string. FindOrMake reuses the socket of a record that has the same
 * host, port and id but another tag. ForgetSocket and CloseAll clear socket pointers so that no
 * record is left holding a deleted socket.
 */
#include "app/shell/SelectionConnection.h"

#include "app/shell/CSelectionSocket.h"
#include "app/shell/MessageBox.h"
#include "platform/CException.h"

#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<SelectionConnection>>& Records()
{
    static std::vector<std::unique_ptr<SelectionConnection>> records;
    return records;
}

std::string& RequiredHost()
{
    static std::string host;
    return host;
}

} // namespace

SelectionConnection* SelectionConnection::FindOrMake(const std::string& host, int port, const std::string& id,
                                                     const std::string& tag)
{
    CSelectionSocket* socket = nullptr;
    for (const auto& record : Records()) {
        if (record->socket == nullptr || record->host != host || record->port != port || record->id != id)
            continue;
        if (record->tag == tag)
            return record.get();
        // The new record shares this socket rather than opening a second one.
        socket = record->socket;
    }
    auto record = std::make_unique<SelectionConnection>(SelectionConnection{host, port, id, tag, socket});
    if (socket == nullptr) {
        try {
            record->socket = new CSelectionSocket(host, port, id);
        } catch (const CFileException&) {
            ShowMessage("No selection connection established.");
        }
    }
    Records().push_back(std::move(record));
    return Records().back().get();
}

void SelectionConnection::ForgetSocket(const CSelectionSocket* socket)
{
    for (const auto& record : Records())
        if (record->socket == socket)
            record->socket = nullptr;
}

void SelectionConnection::CloseAll()
{
    for (const auto& record : Records()) {
        CSelectionSocket* socket = record->socket;
        if (socket == nullptr)
            continue;
        // Clearing every record that shares this socket before deleting it keeps later records
        // from deleting it again.
        ForgetSocket(socket);
        delete socket;
    }
    Records().clear();
}

void SelectionConnection::SetRequiredHost(const std::string& host)
{
    RequiredHost() = host;
}

const std::string& SelectionConnection::GetRequiredHost()
{
    return RequiredHost();
}
