#pragma once

#include "CommandLine.h"

#include <QStringList>

namespace kelvane {

// Reads the arguments (the program's name first) with QCommandLineParser; the meaning of the
// commands and their TIME is requestFromArguments'; readCommandLine() is the same syntax
// without Qt, for the Windows program. The toolkit's own window options
// (-platform, -display, -session, -style with a value) are let through for QApplication.
Invocation parseCommandLine(const QStringList& arguments);

} // namespace kelvane
