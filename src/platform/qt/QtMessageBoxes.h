#pragma once

#include "MessageBoxPort.h"

#include <functional>

class QMessageBox;
class QWidget;

namespace kelvane {

// The two modal boxes as QMessageBox: one OK button, the caption after the type
// (messageCaption) and the type's standard icon, parented to the main window. exec()
// keeps the event loop running, so timers fire behind an open box.
class QtMessageBoxes final : public MessageBoxPort {
public:
    // `parent` gives the main window at the time a box opens (nullptr: no parent).
    explicit QtMessageBoxes(std::function<QWidget*()> parent);

    void plainMessage(const std::string& text, MessageType type) override;
    void skinnedMessage(const std::string& text, MessageType type) override;
    // The box deletes itself when closed, or with the main window.
    void postSkinnedMessage(const std::string& text, MessageType type) override;

    // Restyles each skinned box before it opens; the plain box stays unskinned.
    void setSkin(std::function<void(QMessageBox&)> skin) { m_skin = std::move(skin); }

private:
    void prepare(QMessageBox& box, bool skinned) const;
    void show(const std::string& text, MessageType type, bool skinned);

    std::function<QWidget*()> m_parent;
    std::function<void(QMessageBox&)> m_skin;
};

} // namespace kelvane
