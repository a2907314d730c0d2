// Saves the settings over and over until it is killed: generation argv[2], then the next
// ones. It writes "w" to standard output after each replacement of the file and "." after
// each complete saveSettings.
#include "CrashGeneration.h"
#include "PosixFileSystem.h"

#include <cstdio>
#include <cstdlib>

namespace {

class Reporting final : public kelvane::FileSystemPort {
public:
    bool exists(const std::string& path) override { return m_disk.exists(path); }
    ReadResult readFile(const std::string& path, std::size_t maxBytes) override {
        return m_disk.readFile(path, maxBytes);
    }
    std::string checkReplace(const std::string& path) override { return m_disk.checkReplace(path); }
    std::string replaceFile(const std::string& path, const std::string& contents) override {
        std::string reason = m_disk.replaceFile(path, contents);
        if (reason.empty())
            report('w');
        return reason;
    }
    static void report(char c) {
        std::fputc(c, stdout);
        std::fflush(stdout);
    }

private:
    kelvane::PosixFileSystem m_disk;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    Reporting files;
    kelvane::testing::SettingsParts window(files, argv[1]);
    for (long g = std::atol(argv[2]);; ++g) {
        kelvane::testing::applyGeneration(window, g);
        if (!window.settings.saveSettings())
            return 1;
        Reporting::report('.');
    }
}
