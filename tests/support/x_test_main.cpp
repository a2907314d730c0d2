#include <QApplication>
#include <cstdlib>
#include <gmock/gmock.h>
#include <memory>

// A test main for tests on a real X server (the headless desktop): a QApplication on xcb
// when DISPLAY is set; without one there is no application and the tests skip.
int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    std::unique_ptr<QApplication> app;
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') {
        qputenv("QT_QPA_PLATFORM", "xcb");
        app = std::make_unique<QApplication>(argc, argv);
    }
    return RUN_ALL_TESTS();
}
