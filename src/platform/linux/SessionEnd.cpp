#include "SessionEnd.h"

#include <X11/ICE/ICElib.h>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {

namespace {

// libICE has marked the connection broken when this runs, and every later use of it fails
// quietly. The toolkit's session client still watches the connection's socket, which now
// reads as at its end for ever, and would be woken for it without pause: in the socket's place
// goes the read end of a pipe that nothing writes to (its write end stays open), and the
// program goes on without a session manager, as it does where none runs.
void letTheConnectionGo(IceConn connection) {
    const int socket = IceConnectionNumber(connection);
    struct stat taken {};
    if (socket < 0 || (fstat(socket, &taken) == 0 && S_ISFIFO(taken.st_mode)))
        return; // let go of already
    int quiet[2];
    if (pipe2(quiet, O_CLOEXEC) != 0)
        return;
    dup3(quiet[0], socket, O_CLOEXEC);
    close(quiet[0]);
}

} // namespace

void surviveTheEndOfTheSession() {
    std::signal(SIGPIPE, SIG_IGN);
    IceSetIOErrorHandler(letTheConnectionGo);
}

} // namespace kelvane
