#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <functional>

class QLabel;

namespace kelvane {

// The splash window: frameless (its caption "Splash" is never seen), 400 x 322, centred on the
// screen and on top, showing the title picture (401 x 337, from the top left; its overhang is
// cut off). Its hide timer (2000 ms) starts when the window is made; its first tick hides the
// splash and stops the timer.
//
// The program shows the picture as its build drew it (packPicture, unpackPicture): drawing it
// takes the fonts, and they are not needed until the main window.
class SplashWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kShowMs = 2000;
    // What a screen reader says for the picture.
    static constexpr const char* kPictureName = "Kelvane PRO 0.8";

    // Shows `picture`, or picture() when it is null.
    explicit SplashWindow(QPixmap picture = {}, QWidget* parent = nullptr);

    QLabel* pictureLabel() const { return m_picture; }
    QTimer& hideTimer() { return m_hideTimer; }

    // The hide timer's tick: hides the splash and stops the timer.
    void hideSplash();

    // Shows the splash centred on the screen and paints it at once.
    void showAndPaint();
    // The start-up wait: processes pending messages for as long as the hide timer runs (a
    // local event loop that ends with the tick that stops it). False when the application was
    // told to quit meanwhile (the desktop session ending): the start is to go no further.
    bool waitUntilHidden();

    // Runs `work` once, from the wait's event loop, as soon as the splash is on the screen
    // (its window exposed and painted), so that the work does not hold the picture back;
    // after kOnScreenFallbackMs at the latest. Work not yet run when the splash hides is
    // dropped.
    void whenOnScreen(std::function<void()> work);
    static constexpr int kOnScreenFallbackMs = 300;

    // The picture: a title picture of the program, drawn at run time.
    static QPixmap picture();

    // The picture's pixels (RGB32, row by row, 401 x 337) deflated with zlib, as the build
    // keeps them; and back. unpackPicture gives a null image for bytes that are not that.
    // Neither needs the application object, so a thread may unpack while it starts.
    static QByteArray packPicture(const QImage& picture);
    static QImage unpackPicture(const unsigned char* packed, std::size_t size);

signals:
    void splashHidden();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void postOnScreenWork();

    QLabel* m_picture;
    QTimer m_hideTimer;
    std::function<void()> m_onScreenWork;
    bool m_onScreenWorkPosted = false;
};

} // namespace kelvane
