#include "SplashWindow.h"

#include "Emblem.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <QWindow>
#include <zlib.h>

namespace kelvane {

namespace {

constexpr QSize kClientSize(400, 322);
constexpr QSize kPictureSize(401, 337);

QFont pictureFont(int pixelSize, int weight) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace

SplashWindow::SplashWindow(QPixmap picture, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_picture(new QLabel(this)) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Splash"));
    setFixedSize(kClientSize);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setGeometry(QRect(QPoint(0, 0), kPictureSize));
    m_picture->setPixmap(picture.isNull() ? SplashWindow::picture() : std::move(picture));
    m_picture->setAccessibleName(QString::fromLatin1(kPictureName));

    m_hideTimer.setInterval(kShowMs);
    m_hideTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_hideTimer, &QTimer::timeout, this, &SplashWindow::hideSplash);
    m_hideTimer.start();
}

void SplashWindow::hideSplash() {
    m_onScreenWork = nullptr;
    hide();
    m_hideTimer.stop();
    emit splashHidden();
}

void SplashWindow::whenOnScreen(std::function<void()> work) {
    m_onScreenWork = std::move(work);
    m_onScreenWorkPosted = false;
    if (QWindow* window = windowHandle()) {
        if (window->isExposed()) {
            postOnScreenWork();
            return;
        }
        window->installEventFilter(this);
    }
    QTimer::singleShot(kOnScreenFallbackMs, this, [this] { postOnScreenWork(); });
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    // The window paints from its backing store while it handles the expose; the work comes
    // right after that.
    if (event->type() == QEvent::Expose && watched == windowHandle() &&
        windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        postOnScreenWork();
    }
    return QWidget::eventFilter(watched, event);
}

void SplashWindow::postOnScreenWork() {
    if (m_onScreenWorkPosted || !m_onScreenWork)
        return;
    m_onScreenWorkPosted = true;
    QTimer::singleShot(0, this, [this] {
        if (!m_onScreenWork)
            return;
        const std::function<void()> work = std::move(m_onScreenWork);
        m_onScreenWork = nullptr;
        work();
    });
}

void SplashWindow::showAndPaint() {
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    raise();
    // The window is mapped by the next round of events; paint once it is, and again now
    // for platforms that map at once.
    QCoreApplication::processEvents();
    repaint();
}

namespace {

// Notes the application's Quit event (the session manager's "die" comes as one). Once it has
// come, every event loop of the thread returns at once until the application's own loop runs.
class QuitWatch final : public QObject {
public:
    QuitWatch() { QCoreApplication::instance()->installEventFilter(this); }
    bool asked = false;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (receiver == QCoreApplication::instance() && event->type() == QEvent::Quit)
            asked = true;
        return false;
    }
};

} // namespace

bool SplashWindow::waitUntilHidden() {
    QuitWatch quit;
    QEventLoop loop;
    connect(this, &SplashWindow::splashHidden, &loop, &QEventLoop::quit);
    while (m_hideTimer.isActive() && !quit.asked)
        loop.exec();
    return !quit.asked;
}

QByteArray SplashWindow::packPicture(const QImage& picture) {
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    if (pixels.size() != kPictureSize)
        return {};
    const auto size = static_cast<uLong>(pixels.sizeInBytes());
    uLongf packedSize = compressBound(size);
    QByteArray packed(static_cast<qsizetype>(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, pixels.constBits(), size,
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.truncate(static_cast<qsizetype>(packedSize));
    return packed;
}

QImage SplashWindow::unpackPicture(const unsigned char* packed, std::size_t size) {
    QImage pixels(kPictureSize, QImage::Format_RGB32);
    if (pixels.isNull() || packed == nullptr || size == 0)
        return {};
    auto unpackedSize = static_cast<uLongf>(pixels.sizeInBytes());
    const uLongf expected = unpackedSize;
    if (uncompress(pixels.bits(), &unpackedSize, packed, static_cast<uLong>(size)) != Z_OK ||
        unpackedSize != expected)
        return {};
    return pixels;
}

QPixmap SplashWindow::picture() {
    QPixmap pixmap(kPictureSize);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF all(QPointF(0, 0), kPictureSize);
    const qreal w = kClientSize.width();
    const qreal h = kClientSize.height();

    // A deep blue evening sky, lighter towards the emblem.
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(16, 34, 72));
    sky.setColorAt(0.65, QColor(30, 72, 134));
    sky.setColorAt(1, QColor(58, 110, 165));
    p.fillRect(all, sky);
    QRadialGradient glow(QPointF(w * 0.5, 128), 170);
    glow.setColorAt(0, QColor(140, 190, 255, 110));
    glow.setColorAt(1, QColor(140, 190, 255, 0));
    p.fillRect(all, glow);

    // Thin concentric rings behind the emblem, like the ripples of a ticking clock.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 34 - i * 7), 1.2));
        const qreal r = 78 + i * 26;
        p.drawEllipse(QPointF(w * 0.5, 120), r, r);
    }
    paintEmblem(p, QRectF(w * 0.5 - 62, 52, 124, 124));

    // The title.
    const QString title = QStringLiteral("Kelvane");
    const QString pro = QStringLiteral("PRO");
    const QFont titleFont = pictureFont(40, QFont::Bold);
    const QFont proFont = pictureFont(40, QFont::Light);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF proMetrics(proFont);
    const qreal gap = 12;
    const qreal width =
        titleMetrics.horizontalAdvance(title) + gap + proMetrics.horizontalAdvance(pro);
    const qreal x = (w - width) / 2;
    const qreal baseline = 232;
    QPainterPath text;
    text.addText(QPointF(x, baseline), titleFont, title);
    p.fillPath(text.translated(2, 2), QColor(0, 0, 0, 90));
    p.fillPath(text, Qt::white);
    QPainterPath proText;
    proText.addText(QPointF(x + titleMetrics.horizontalAdvance(title) + gap, baseline), proFont,
                    pro);
    p.fillPath(proText.translated(2, 2), QColor(0, 0, 0, 90));
    p.fillPath(proText, QColor(255, 196, 64));

    p.setPen(QColor(210, 226, 248));
    p.setFont(pictureFont(13, QFont::Normal));
    p.drawText(QRectF(0, 244, w, 20), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("countdown shut down  \u00b7  reboot  \u00b7  log off"));

    // The bottom band with the version.
    p.fillRect(QRectF(0, h - 34, all.width(), all.height() - h + 34), QColor(8, 18, 40, 150));
    p.setPen(QColor(255, 255, 255, 60));
    p.drawLine(QPointF(0, h - 34.5), QPointF(w, h - 34.5));
    p.setFont(pictureFont(12, QFont::DemiBold));
    p.setPen(QColor(255, 196, 64));
    p.drawText(QRectF(16, h - 34, 160, 34), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("version 0.8"));
    p.setPen(QColor(190, 206, 228));
    p.setFont(pictureFont(11, QFont::Normal));
    p.drawText(QRectF(w - 216, h - 34, 200, 34), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("K.L.V."));
    return pixmap;
}

} // namespace kelvane
