#pragma once
// A connection that selection changes are reported on; what the service
// sends back is ignored.

#include "app/shell/CLineSocket.h"

class CSelectionSocket : public CLineSocket {
public:
    using CLineSocket::CLineSocket;

protected:
    void OnLine(std::string&) override {}
    // The records forget it, and it goes once its own work has returned.
    void OnDisconnect() override;
};
