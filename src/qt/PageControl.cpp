#include "PageControl.h"

#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace kelvane {

namespace {

// The page control `page` sits in, and the page holding that control in turn.
PageControl* controlOf(const QWidget* page) {
    for (QWidget* w = page->parentWidget(); w; w = w->parentWidget()) {
        if (auto* control = qobject_cast<PageControl*>(w))
            return control->indexOf(const_cast<QWidget*>(page)) >= 0 ? control : nullptr;
    }
    return nullptr;
}

QWidget* pageHolding(PageControl* control) {
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (controlOf(w))
            return w;
    }
    return nullptr;
}

} // namespace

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

void showPage(QWidget* page) {
    for (QWidget* current = page; current;) {
        PageControl* control = controlOf(current);
        if (!control)
            return;
        control->setCurrentWidget(current);
        current = pageHolding(control);
    }
}

bool isPageInFront(const QWidget* page) {
    for (const QWidget* current = page; current;) {
        PageControl* control = controlOf(current);
        if (!control)
            return true;
        if (control->currentWidget() != current)
            return false;
        current = pageHolding(control);
    }
    return true;
}

} // namespace kelvane
