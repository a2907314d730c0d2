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

} // namespace kelvane
