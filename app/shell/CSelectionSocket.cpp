/*
 * Removes the socket from the selection records, then schedules its deletion.
 */
#include "app/shell/CSelectionSocket.h"

#include "app/shell/SelectionConnection.h"

void CSelectionSocket::OnDisconnect()
{
    SelectionConnection::ForgetSocket(this);
    deleteLater();
}
