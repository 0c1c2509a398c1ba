#pragma once
// Where selection changes are reported: one record per class-independent
// (host, port, identifier, tag); records with the same host, port and
// identifier share one socket. Records live until the program exits.

#include <string>

class CSelectionSocket;

struct SelectionConnection {
    std::string host;
    int port = 0;
    std::string id;
    std::string tag;
    // Null once the connection has closed.
    CSelectionSocket* socket = nullptr;

    // The record of these four, made (and connected) when there is none; a
    // failed connection leaves a record without a socket after its message.
    static SelectionConnection* FindOrMake(const std::string& host, int port, const std::string& id,
                                           const std::string& tag);
    // Clears socket of the records that use it.
    static void ForgetSocket(const CSelectionSocket* socket);
    // At exit: closes every socket and deletes the records.
    static void CloseAll();

    // While a document connection runs a line, selection connections may
    // go only to its own service's host; empty lifts the rule.
    static void SetRequiredHost(const std::string& host);
    static const std::string& GetRequiredHost();
};
