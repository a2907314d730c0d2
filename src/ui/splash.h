#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace kelvane {

// The splash window `TForm2`: frameless (its caption "Splash" is never seen), 400 x 322,
// centred on the screen and on top, showing the picture `Image1` (401 x 337, from the top
// left; its overhang is cut off). `Timer1` (2000 ms) is disabled by design and enabled by
// `FormCreate`; its first tick hides the splash and disables it again.
class TForm2 final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTimer1Interval = 2000;

    explicit TForm2(QWidget* parent = nullptr);

    QLabel* Image1() const { return m_image1; }
    QTimer& Timer1() { return m_timer1; }

    // Runs at creation: enables `Timer1`.
    void FormCreate();
    // `Timer1`'s tick: hides the splash and disables `Timer1`.
    void Timer1Timer();

    // Shows the splash centred on the screen and paints it at once.
    void showAndPaint();
    // The start-up wait: processes pending messages for as long as `Timer1` is enabled (a
    // local event loop that ends with the tick that disables it).
    void processMessagesWhileTimer1Enabled();

    // The picture: a title picture of the program, drawn at run time.
    static QPixmap picture();

signals:
    void timer1Disabled();

private:
    QLabel* m_image1;
    QTimer m_timer1;
};

} // namespace kelvane
