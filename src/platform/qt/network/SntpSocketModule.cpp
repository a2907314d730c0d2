// The entry of the network module kelvane-network: the synchroniser's socket, which the
// program makes when it first asks a time server (DeferredSocket).

#include "SntpSocket.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT kelvane::DatagramSocket* kelvane_create_sntp_socket() {
    return new kelvane::SntpSocket;
}
