#include "LoopbackNamespace.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <gmock/gmock.h>

// A test main that runs the cases in a loopback-only network namespace (see
// LoopbackNamespace.h). The executable starts itself again under
// `unshare -n -m` with lo up and /etc/hosts and /etc/resolv.conf bind-mounted from a
// temporary directory; listing the cases runs without it. Where no namespace can be made
// the cases run here and skip themselves with the reason.

namespace {

const char* const kSetup = "set -e; ip link set lo up; "
                           "mount --bind \"$1/hosts\" /etc/hosts; "
                           "mount --bind \"$1/resolv.conf\" /etc/resolv.conf; "
                           "shift; exec \"$@\"";

bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Why no namespace can be made, or empty when one can.
QString namespaceProblem() {
    for (const char* tool : {"unshare", "ip", "mount", "sh"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
    }
    QProcess probe;
    probe.start(QStringLiteral("unshare"),
                {QStringLiteral("-n"), QStringLiteral("-m"), QStringLiteral("sh"),
                 QStringLiteral("-c"), QStringLiteral("ip link set lo up")});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        return QStringLiteral("unshare -n -m failed (needs root and permission to make "
                              "namespaces): ") +
               QString::fromLocal8Bit(probe.readAllStandardError()).trimmed();
    return {};
}

int runHere(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || QByteArray(argv[i]) == "--gtest_list_tests";
    if (listing) {
        ::testing::InitGoogleMock(&argc, argv);
        return RUN_ALL_TESTS();
    }
    if (kelvane::testing::inLoopbackNamespace())
        return runHere(argc, argv);

    const QString problem = namespaceProblem();
    if (!problem.isEmpty()) {
        qputenv("KELVANE_NETNS_UNAVAILABLE", problem.toUtf8());
        return runHere(argc, argv);
    }

    QTemporaryDir dir;
    if (!dir.isValid() ||
        !writeFile(dir.filePath(QStringLiteral("hosts")), "127.0.0.1 localhost\n") ||
        !writeFile(dir.filePath(QStringLiteral("resolv.conf")),
                   "nameserver 127.0.0.1\noptions timeout:1 attempts:1\n")) {
        std::fprintf(stderr, "cannot prepare the namespace's files\n");
        return 1;
    }
    QStringList args{QStringLiteral("-n"),
                     QStringLiteral("-m"),
                     QStringLiteral("sh"),
                     QStringLiteral("-c"),
                     QString::fromLatin1(kSetup),
                     QStringLiteral("sh"),
                     dir.path()};
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELVANE_NETNS"), QStringLiteral("1"));
    env.insert(QStringLiteral("KELVANE_NETNS_DIR"), dir.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral("unshare"), args);
    if (!child.waitForStarted(10000) || !child.waitForFinished(-1))
        return 1;
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
}
