// The reference for the start-up and idle benchmarks: the least a Qt widgets program does.
//
//   bare_qt_window          one frameless window on top, 400 x 322, centred (the splash's kind)
//   bare_qt_window --tick   ... showing a countdown in a label that changes every second, on a
//                           precise 1 s timer (what an idle countdown has to do at the least)
//
// Its window is named "Bare Qt". It runs until it is ended.

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool tick = argc > 1 && std::strcmp(argv[1], "--tick") == 0;

    QWidget window(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setWindowTitle(QStringLiteral("Bare Qt"));
    window.setFixedSize(400, 322);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->geometry().center() - window.rect().center());

    QLabel* label = nullptr;
    QTimer timer;
    int left = 3600;
    if (tick) {
        label = new QLabel(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(label);
        const auto show = [label, &left] {
            label->setText(QStringLiteral("%1 : %2 : %3")
                               .arg(left / 3600, 2, 10, QLatin1Char('0'))
                               .arg(left / 60 % 60, 2, 10, QLatin1Char('0'))
                               .arg(left % 60, 2, 10, QLatin1Char('0')));
            --left;
        };
        show();
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1000);
        QObject::connect(&timer, &QTimer::timeout, label, show);
        timer.start();
    }
    window.show();
    return app.exec();
}
