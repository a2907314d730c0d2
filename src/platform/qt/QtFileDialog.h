#pragma once

#include "FileDialogPort.h"

#include <QStringList>
#include <functional>

class QWidget;

namespace kelvane {

// The file-open dialog as a non-native QFileDialog (so assistive technology can drive it),
// modal over the main window. The filter "desc|pattern|desc|pattern" becomes one Qt name
// filter per pair; the combo box shows the descriptions as written, and the patterns
// match as on Windows ("*.*" matches every name, letter case is ignored).
class QtFileDialog final : public FileDialogPort {
public:
    // `parent` gives the main window at the time the dialog opens (nullptr: no parent).
    explicit QtFileDialog(std::function<QWidget*()> parent);

    std::optional<std::string> openFile(const std::string& title, const std::string& filter,
                                        int filterIndex) override;

    // The Qt name filters for a "desc|pattern|..." filter; a trailing description without
    // its pattern is dropped.
    static QStringList nameFilters(const std::string& filter);

private:
    std::function<QWidget*()> m_parent;
};

} // namespace kelvane
