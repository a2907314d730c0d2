// Draws the splash picture once, at build time, and writes it as a C++ source the program is
// linked with (PackedSplashPicture.h), so that the program shows it without drawing it.
//   kelvane_splash_picture OUTPUT.cpp

#include "SplashWindow.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvane_splash_picture OUTPUT.cpp\n");
        return 2;
    }
    // No display at build time.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    const QByteArray packed =
        kelvane::SplashWindow::packPicture(kelvane::SplashWindow::picture().toImage());
    if (packed.isEmpty()) {
        std::fprintf(stderr, "kelvane_splash_picture: the picture could not be packed\n");
        return 1;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by kelvane_splash_picture at build time.\n"
                      "#include \"PackedSplashPicture.h\"\n\n"
                      "namespace kelvane {\n\n"
                      "extern const unsigned char kPackedSplashPicture[] = {");
    for (qsizetype i = 0; i < packed.size(); ++i)
        std::fprintf(out, "%s%u,", i % 20 == 0 ? "\n    " : "",
                     static_cast<unsigned>(static_cast<unsigned char>(packed[i])));
    std::fprintf(out,
                 "\n};\nextern const std::size_t kPackedSplashPictureSize = %lld;\n\n"
                 "} // namespace kelvane\n",
                 static_cast<long long>(packed.size()));
    return std::fclose(out) == 0 ? 0 : 1;
}
