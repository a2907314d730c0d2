#include "PageControl.h"

#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace kelvane {

PageControl::PageControl(const QString& name, QWidget* parent)
    : QTabWidget(parent) {
    setObjectName(name);
    setDocumentMode(false);
    tabBar()->setCursor(Qt::PointingHandCursor);
    tabBar()->setAttribute(Qt::WA_Hover);
    tabBar()->setDrawBase(false);
    tabBar()->setExpanding(false);
    tabBar()->setObjectName(name + QStringLiteral("Tabs"));
    // Tabs drawn as buttons: raised, lighter under the pointer, pressed in when in front.
    tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { border: 1px solid palette(mid); border-radius: 3px; margin: 1px 2px 3px 0;"
        " padding: 3px 9px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 palette(light), stop:1 palette(button)); }"
        "QTabBar::tab:hover { background: palette(light); }"
        "QTabBar::tab:selected { background: palette(midlight); border-color: palette(dark);"
        " padding-top: 4px; padding-bottom: 2px; }"));
}

void PageControl::addPage(QWidget* page, const QString& caption) {
    addTab(page, caption);
}

void PageControl::paintEvent(QPaintEvent* /*event*/) {
    QStyleOptionTabWidgetFrame frame;
    initStyleOption(&frame);
    const QColor window = palette().color(QPalette::Window);
    frame.palette.setColor(QPalette::Button, window);
    frame.palette.setColor(QPalette::Window, window);
    QStylePainter painter(this);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

} // namespace kelvane
