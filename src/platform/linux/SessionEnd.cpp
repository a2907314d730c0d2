#include "SessionEnd.h"

#include <X11/ICE/ICElib.h>
#include <csignal>

namespace kelvane {

namespace {

// libICE has marked the connection broken when this runs; every later use of it fails
// quietly, and the toolkit's session client closes it.
void letTheConnectionGo(IceConn /*connection*/) {}

} // namespace

void surviveTheEndOfTheSession() {
    std::signal(SIGPIPE, SIG_IGN);
    IceSetIOErrorHandler(letTheConnectionGo);
}

} // namespace kelvane
