#include "CommandLineParser.h"

#include "CommandLine.h"

#include <QCommandLineParser>

namespace kelvane {

Invocation parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // "-platform xcb" is one option, as QApplication reads it, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(
        QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : kCommandOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    for (const char* name : {"platform", "display", "session", "style"}) {
        QCommandLineOption toolkit(QString::fromLatin1(name));
        toolkit.setValueName(QStringLiteral("value"));
        toolkit.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(toolkit);
    }

    Invocation invocation;
    if (!parser.parse(arguments)) {
        invocation.kind = Invocation::Kind::Error;
        invocation.error = parser.errorText().toStdString();
        return invocation;
    }
    if (parser.isSet(help)) {
        invocation.kind = Invocation::Kind::Help;
        return invocation;
    }
    if (parser.isSet(version)) {
        invocation.kind = Invocation::Kind::Version;
        return invocation;
    }
    std::vector<std::string> commands;
    for (const QString& name : parser.optionNames()) {
        for (const char* command : kCommandOptions) {
            if (name == QLatin1String(command))
                commands.emplace_back(command);
        }
    }
    std::vector<std::string> values;
    for (const QString& value : parser.positionalArguments())
        values.push_back(value.toStdString());
    StartRequest request = requestFromArguments(commands, values);
    if (!request.error.empty()) {
        invocation.kind = Invocation::Kind::Error;
        invocation.error = std::move(request.error);
        return invocation;
    }
    invocation.command = std::move(request.command);
    return invocation;
}

} // namespace kelvane
