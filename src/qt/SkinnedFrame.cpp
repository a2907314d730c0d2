#include "SkinnedFrame.h"

#include "CaptionBar.h"
#include "CaptionButton.h"
#include "Menus.h"

#include <QEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>

namespace kelvane {

SkinnedFrame::SkinnedFrame(QWidget* window, const SkinStyle& style)
    : QObject(window)
    , m_window(window)
    , m_style(style)
    , m_clientSize(window->size())
    , m_caption(new CaptionBar(m_style, window))
    , m_systemMenu(new QMenu(window)) {
    setObjectName(QStringLiteral("bsBusinessSkinForm1"));
    m_window->setWindowFlags(m_window->windowFlags() | Qt::Window | Qt::FramelessWindowHint |
                             Qt::WindowMinimizeButtonHint);

    m_systemMenu->setObjectName(QStringLiteral("systemMenu"));
    QAction* items[3] = {};
    for (std::size_t i = 0; i < systemMenuItems().size(); ++i) {
        if (i == 2)
            m_systemMenu->addSeparator();
        items[i] = m_systemMenu->addAction(QString::fromLatin1(systemMenuItems()[i].caption));
        items[i]->setObjectName(QString::fromLatin1(systemMenuItems()[i].name));
    }
    m_minimizeAction = items[0];
    m_rollUpAction = items[1];
    m_rollUpAction->setCheckable(true);
    m_closeAction = items[2];

    connect(m_minimizeAction, &QAction::triggered, this, &SkinnedFrame::requestMinimize);
    connect(m_rollUpAction, &QAction::triggered, this,
            [this](bool checked) { setRolledUp(checked); });
    connect(m_closeAction, &QAction::triggered, m_window, &QWidget::close);
    connect(m_caption->minimizeButton(), &QAbstractButton::clicked, this,
            &SkinnedFrame::requestMinimize);
    connect(m_caption->rollUpButton(), &QAbstractButton::clicked, this,
            [this] { setRolledUp(!m_rolledUp); });
    connect(m_caption->systemMenuButton(), &QAbstractButton::pressed, this,
            &SkinnedFrame::popUpSystemMenu);

    m_window->installEventFilter(this);
    applyGeometry();
    m_caption->raise();
    m_caption->show();
}

SkinnedFrame::~SkinnedFrame() {
    if (m_window)
        m_window->removeEventFilter(this);
}

void SkinnedFrame::setCaption(const QString& caption) {
    m_window->setWindowTitle(caption);
    m_caption->setCaption(caption);
}

void SkinnedFrame::setSkinStyle(const SkinStyle& style) {
    m_style = style;
    applyGeometry();
    m_caption->relayout();
    m_window->update();
}

void SkinnedFrame::setClientSize(QSize size) {
    m_clientSize = size;
    applyGeometry();
}

void SkinnedFrame::setRolledUp(bool rolledUp) {
    if (rolledUp == m_rolledUp)
        return;
    m_rolledUp = rolledUp;
    m_rollUpAction->setChecked(rolledUp);
    m_caption->rollUpButton()->setGlyph(rolledUp ? CaptionButton::Glyph::RollDown
                                                 : CaptionButton::Glyph::RollUp);
    applyGeometry();
    emit rolledUpChanged(rolledUp);
}

void SkinnedFrame::applyGeometry() {
    const FrameGeometry geometry = m_style.geometry();
    // The client widgets keep their layout inside the margins; rolled up they are clipped
    // away under the caption rather than hidden, so their own visibility stays untouched.
    m_window->setContentsMargins(geometry.marginLeft(), geometry.marginTop(),
                                 geometry.marginRight(), geometry.marginBottom());
    const FrameBox size =
        geometry.windowSize(m_clientSize.width(), m_clientSize.height(), m_rolledUp);
    m_window->setFixedSize(size.width, size.height);
    m_caption->setGeometry(toQRect(geometry.captionRect(size.width)));
}

void SkinnedFrame::requestMinimize() {
    if (isSignalConnected(QMetaMethod::fromSignal(&SkinnedFrame::minimizeRequested)))
        emit minimizeRequested();
    else
        m_window->showMinimized();
}

void SkinnedFrame::popUpSystemMenu() {
    CaptionButton* button = m_caption->systemMenuButton();
    m_systemMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
    button->setDown(false);
}

void SkinnedFrame::paintBorder(const QRect& dirty) {
    const int b = m_style.borderWidth;
    const QRect all = m_window->rect();
    const QRect inner = all.adjusted(b, b, -b, -b);
    // A repaint within the client area (a label that changed) touches no line of the frame.
    const QRect client(inner.left(), inner.top() + m_style.captionHeight, inner.width() - 1,
                       inner.height() - m_style.captionHeight - 1);
    if (!m_rolledUp && client.contains(dirty))
        return;
    QPainter p(m_window);
    // Top, bottom, left and right strips; the caption bar covers the rest of the top.
    p.fillRect(QRect(all.left(), all.top(), all.width(), b), m_style.borderFace);
    p.fillRect(QRect(all.left(), inner.bottom() + 1, all.width(), b), m_style.borderFace);
    p.fillRect(QRect(all.left(), inner.top(), b, inner.height()), m_style.borderFace);
    p.fillRect(QRect(inner.right() + 1, inner.top(), b, inner.height()), m_style.borderFace);
    p.setPen(m_style.borderDark);
    p.drawRect(all.adjusted(0, 0, -1, -1));
    p.setPen(m_style.borderLight);
    p.drawLine(all.left() + 1, all.top() + 1, all.right() - 1, all.top() + 1);
    p.drawLine(all.left() + 1, all.top() + 1, all.left() + 1, all.bottom() - 1);
    if (!m_rolledUp) {
        p.setPen(m_style.borderDark);
        p.drawRect(inner.adjusted(-1, m_style.captionHeight - 1, 0, 0));
    }
}

bool SkinnedFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        // The window's own background is already filled; the frame goes on top of it at
        // the edges, where no client widget lies.
        paintBorder(static_cast<QPaintEvent*>(event)->rect());
        break;
    case QEvent::Resize: {
        // The window system may confirm a size Qt already reported; that is no new sizing.
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        if (size != m_reportedSize) {
            m_reportedSize = size;
            emit resized();
        }
        break;
    }
    case QEvent::ActivationChange:
        m_caption->update();
        break;
    default:
        break;
    }
    return false;
}

} // namespace kelvane
