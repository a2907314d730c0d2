// Shows one part of the application shell on its own, for screenshots and a look by eye:
//   shell_preview splash        the splash window, until its timer ends it
//   shell_preview about         the About page in a frame of its own
//   shell_preview frame         an empty window in the skinned frame
//   shell_preview images FILE   writes the image list, enlarged, to FILE and ends
//   shell_preview splash-picture FILE   writes the splash picture to FILE and ends
#include "AboutPage.h"
#include "ImageList.h"
#include "SkinnedFrame.h"
#include "SplashWindow.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>

using namespace kelvane;

namespace {

QImage imageSheet(const ImageList& images) {
    constexpr int scale = 4;
    constexpr int cell = 16 * scale + 8;
    QImage sheet(ImageList::kCount * cell + 8, 2 * cell + 44, QImage::Format_ARGB32);
    sheet.fill(QColor(240, 240, 240));
    QPainter p(&sheet);
    for (int i = 0; i < ImageList::kCount; ++i) {
        const QImage picture = images.pixmap(i).toImage();
        const int x = 8 + i * cell;
        p.drawImage(QRect(x, 8, 16 * scale, 16 * scale), picture);
        p.fillRect(QRect(x, cell + 8, 16 * scale, 16 * scale), QColor(40, 40, 40));
        p.drawImage(QRect(x, cell + 8, 16 * scale, 16 * scale), picture);
        p.drawImage(x, 2 * cell + 8, picture);
        p.fillRect(QRect(x + 24, 2 * cell + 8, 16, 16), QColor(40, 40, 40));
        p.drawImage(x + 24, 2 * cell + 8, picture);
        p.setPen(Qt::black);
        p.drawText(QRect(x, 2 * cell + 26, 16 * scale, 16), Qt::AlignCenter, QString::number(i));
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString file = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    ImageList images;

    if (what == QLatin1String("images") && !file.isEmpty())
        return imageSheet(images).save(file) ? 0 : 1;
    if (what == QLatin1String("splash-picture") && !file.isEmpty())
        return SplashWindow::picture().save(file) ? 0 : 1;
    if (what == QLatin1String("splash")) {
        SplashWindow splash;
        splash.showAndPaint();
        splash.waitUntilHidden();
        return 0;
    }
    if (what == QLatin1String("about") || what == QLatin1String("frame")) {
        QWidget window;
        QPalette sky = window.palette();
        sky.setColor(QPalette::Window, QColor(166, 202, 240));
        window.setPalette(sky);
        window.setAutoFillBackground(true);
        window.setFixedSize(480, 264);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(2, 2, 2, 2);
        if (what == QLatin1String("about"))
            layout->addWidget(new AboutPage(images, &window));
        SkinnedFrame frame(&window);
        frame.setCaption(QStringLiteral("Kelvane PRO v. 0.8 - K.L.V."));
        window.move(100, 100);
        window.show();
        return app.exec();
    }
    std::fprintf(stderr,
                 "usage: shell_preview splash|about|frame|images FILE|splash-picture FILE\n");
    return 2;
}
