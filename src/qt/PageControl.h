#pragma once

#include <QTabWidget>

namespace kelvane {

// A page control whose tabs are drawn as buttons, with hot tracking and a hand cursor.
class PageControl final : public QTabWidget {
    Q_OBJECT

public:
    explicit PageControl(const QString& name, QWidget* parent = nullptr);

    // Adds `page` (named by its objectName) with `caption` on its tab.
    void addPage(QWidget* page, const QString& caption);

protected:
    // The pages lie on the window's own background colour.
    void paintEvent(QPaintEvent* event) override;
};

// Shows `page`: makes it the active page of its page control and then, going outwards,
// the page holding that control the active page of the next one, up to the window's own.
// A hidden window stays hidden.
void showPage(QWidget* page);

// Whether `page` is in front all the way out to the window (so the user sees it when the
// window shows).
bool isPageInFront(const QWidget* page);

} // namespace kelvane
