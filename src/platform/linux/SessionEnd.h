#pragma once

namespace kelvane {

// Makes the end of the desktop session an ordinary end of the program, before the application
// object connects to the session manager. When the session ends, the session manager closes
// its connection first; the program's last words on it (the X session management "close
// connection") then meet a closed socket. SIGPIPE is ignored, so a write to a closed socket or
// pipe fails with EPIPE where it is made, instead of killing the program; and the connection's
// I/O error lets go of that connection alone, where libICE's default handler would exit(1) (a
// session manager that dies leaves the program running, as if none had run).
void surviveTheEndOfTheSession();

} // namespace kelvane
