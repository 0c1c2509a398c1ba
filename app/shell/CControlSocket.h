#pragma once
// The application's connection to the controlling service: makes or picks
// documents for it, arranges the windows, raises or closes the program.
// Every line is answered "OK".

#include "app/shell/CLineSocket.h"

class CControlSocket : public CLineSocket {
public:
    using CLineSocket::CLineSocket;

protected:
    void OnLine(std::string& line) override;
    void OnDisconnect() override;
};
