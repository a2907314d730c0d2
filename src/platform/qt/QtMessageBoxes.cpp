#include "QtMessageBoxes.h"

#include <QMessageBox>

namespace kelvane {

namespace {

QMessageBox::Icon iconOf(MessageType type) {
    switch (type) {
    case MessageType::Warning:
        return QMessageBox::Warning;
    case MessageType::Error:
        return QMessageBox::Critical;
    case MessageType::Information:
        return QMessageBox::Information;
    case MessageType::Confirm:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QtMessageBoxes::QtMessageBoxes(std::function<QWidget*()> parent)
    : m_parent(std::move(parent)) {}

void QtMessageBoxes::plainMessage(const std::string& text, MessageType type) {
    show(text, type, false);
}

void QtMessageBoxes::skinnedMessage(const std::string& text, MessageType type) {
    show(text, type, true);
}

void QtMessageBoxes::postSkinnedMessage(const std::string& text, MessageType type) {
    auto* box = new QMessageBox(iconOf(type), QString::fromLatin1(messageCaption(type)),
                                QString::fromStdString(text), QMessageBox::Ok,
                                m_parent ? m_parent() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    prepare(*box, true);
    box->show();
}

void QtMessageBoxes::prepare(QMessageBox& box, bool skinned) const {
    // The texts are the program's own; shown as they stand, never as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setObjectName(skinned ? QStringLiteral("MessageD") : QStringLiteral("PlainMessage"));
    box.setWindowModality(Qt::ApplicationModal);
    if (skinned && m_skin)
        m_skin(box);
}

void QtMessageBoxes::show(const std::string& text, MessageType type, bool skinned) {
    QWidget* parent = m_parent ? m_parent() : nullptr;
    QMessageBox box(iconOf(type), QString::fromLatin1(messageCaption(type)),
                    QString::fromStdString(text), QMessageBox::Ok, parent);
    prepare(box, skinned);
    box.exec();
}

} // namespace kelvane
