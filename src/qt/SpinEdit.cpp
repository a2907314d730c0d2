#include "SpinEdit.h"

#include "SpinEditModel.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace kelvane {

SpinEdit::SpinEdit(SpinEditModel& model, bool typingAllowed, QWidget* parent)
    : QAbstractSpinBox(parent)
    , m_model(model)
    , m_typingAllowed(typingAllowed) {
    setAccelerated(false);
    setKeyboardTracking(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    m_model.setViewObserver([this] { showModel(); });
    connect(lineEdit(), &QLineEdit::textEdited, this, &SpinEdit::takeTypedText);
    showModel();
}

int SpinEdit::value() const {
    return m_model.value();
}

void SpinEdit::setValue(int value) {
    m_model.setValue(value);
}

void SpinEdit::stepBy(int steps) {
    m_model.stepBy(steps);
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (m_model.value() < m_model.maximum())
        enabled |= StepUpEnabled;
    if (m_model.value() > m_model.minimum())
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State SpinEdit::validate(QString& input, int& /*pos*/) const {
    if (m_showing)
        return QValidator::Acceptable;
    if (!m_typingAllowed)
        return input == QString::fromStdString(m_model.text()) ? QValidator::Acceptable
                                                               : QValidator::Invalid;
    for (const QChar c : input) {
        if (!c.isDigit() && c != u'-')
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

void SpinEdit::fixup(QString& input) const {
    input = QString::fromStdString(m_model.text());
}

void SpinEdit::takeTypedText() {
    if (m_showing)
        return;
    m_model.setText(lineEdit()->text().toStdString());
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusOutEvent(event);
    emit editingLeft();
}

void SpinEdit::showModel() {
    const QString text = QString::fromStdString(m_model.text());
    if (lineEdit()->text() == text)
        return;
    m_showing = true;
    const int cursor = lineEdit()->cursorPosition();
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
    m_showing = false;
    update();
}

} // namespace kelvane
