#pragma once

#include <QAbstractSpinBox>

namespace kelvane {

class SpinEditModel;

// A spin edit showing a SpinEditModel: arrow buttons, Up/Down keys and the wheel step it,
// and, where typing is allowed, digits and "-" may be typed. The model decides the text,
// the value and when the change handler runs; this widget only shows and forwards.
//
// `value` is a property so assistive technology can read and set it.
class SpinEdit final : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue USER true)

public:
    SpinEdit(SpinEditModel& model, bool typingAllowed, QWidget* parent = nullptr);

    int value() const;
    void setValue(int value);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

signals:
    // The user left the editor (the form's OnExit).
    void editingLeft();

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showModel();
    void takeTypedText();

    SpinEditModel& m_model;
    bool m_typingAllowed;
    bool m_showing = false;
};

} // namespace kelvane
