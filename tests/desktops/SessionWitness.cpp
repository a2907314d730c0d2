// A program of the desktop session that says what the session manager asked of it: an X
// session management client that writes one line per message, "<unix time> <message>", to
// the file named by its argument, answers every SaveYourself at once with success, and ends
// with status 0 on Die or when the session manager closes the connection.
//
//   session_witness FILE     (SESSION_MANAGER names the session manager, as in a session)

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

std::FILE* g_record = nullptr;

void note(const char* message) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(g_record, "%ld.%06ld %s\n", static_cast<long>(now.tv_sec), now.tv_nsec / 1000,
                 message);
    std::fflush(g_record);
}

void saveYourself(SmcConn connection, SmPointer, int, Bool shutdown, int, Bool) {
    note(shutdown ? "SaveYourself shutdown" : "SaveYourself");
    SmcSaveYourselfDone(connection, True);
}

void die(SmcConn connection, SmPointer) {
    note("Die");
    SmcCloseConnection(connection, 0, nullptr);
    std::exit(0);
}

void saveComplete(SmcConn, SmPointer) {
    note("SaveComplete");
}

void shutdownCancelled(SmcConn, SmPointer) {
    note("ShutdownCancelled");
}

void connectionLost(IceConn) {
    note("ConnectionClosed");
    std::exit(0);
}

// The properties a session manager asks of every client; it is never to be restored.
void describeMyself(SmcConn connection) {
    static char program[] = "session_witness";
    static char user[] = "witness";
    SmPropValue programValue{static_cast<int>(sizeof program - 1), program};
    SmPropValue userValue{static_cast<int>(sizeof user - 1), user};
    char never = SmRestartNever;
    SmPropValue hintValue{1, &never};
    SmProp programProperty{const_cast<char*>(SmProgram), const_cast<char*>(SmARRAY8), 1,
                           &programValue};
    SmProp restart{const_cast<char*>(SmRestartCommand), const_cast<char*>(SmLISTofARRAY8), 1,
                   &programValue};
    SmProp clone{const_cast<char*>(SmCloneCommand), const_cast<char*>(SmLISTofARRAY8), 1,
                 &programValue};
    SmProp userProperty{const_cast<char*>(SmUserID), const_cast<char*>(SmARRAY8), 1, &userValue};
    SmProp hint{const_cast<char*>(SmRestartStyleHint), const_cast<char*>(SmCARD8), 1, &hintValue};
    SmProp* properties[] = {&programProperty, &restart, &clone, &userProperty, &hint};
    SmcSetProperties(connection, 5, properties);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: session_witness FILE\n");
        return 2;
    }
    g_record = std::fopen(argv[1], "a");
    if (g_record == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    IceSetIOErrorHandler(connectionLost);
    SmcCallbacks callbacks{};
    callbacks.save_yourself.callback = saveYourself;
    callbacks.die.callback = die;
    callbacks.save_complete.callback = saveComplete;
    callbacks.shutdown_cancelled.callback = shutdownCancelled;
    char* clientId = nullptr;
    char error[256] = "";
    SmcConn connection =
        SmcOpenConnection(nullptr, nullptr, SmProtoMajor, SmProtoMinor,
                          SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask |
                              SmcShutdownCancelledProcMask,
                          &callbacks, nullptr, &clientId, sizeof error, error);
    if (connection == nullptr) {
        std::fprintf(stderr, "session_witness: no session manager: %s\n", error);
        return 1;
    }
    describeMyself(connection);
    note((std::string("Registered ") + (clientId ? clientId : "")).c_str());
    std::free(clientId);
    IceConn ice = SmcGetIceConnection(connection);
    for (;;) {
        pollfd input{IceConnectionNumber(ice), POLLIN, 0};
        if (poll(&input, 1, -1) < 0)
            continue;
        if (IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError) {
            note("ConnectionClosed");
            return 0;
        }
    }
}
