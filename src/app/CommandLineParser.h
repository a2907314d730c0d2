#pragma once

#include "InstancePort.h"

#include <QStringList>
#include <string>

namespace kelvane {

// What one start of the program was asked for on its command line.
struct Invocation {
    enum class Kind {
        Help,    // print helpText() and end
        Version, // print versionText() and end
        Error,   // bad input: print `error` on stderr, end with status 2, start nothing
        Command, // hand `command` to the instance (Show for a plain start)
    };
    Kind kind = Kind::Command;
    InstanceCommand command;
    std::string error;
};

// Reads the arguments (the program's name first) with QCommandLineParser; the meaning of the
// commands and their TIME is requestFromArguments'. The toolkit's own window options
// (-platform, -display, -session, -style with a value) are let through for QApplication.
Invocation parseCommandLine(const QStringList& arguments);

} // namespace kelvane
