#include "ShutDownSettingsPage.h"

#include "Scheduler.h"
#include "SpinEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvane {

ShutDownSettingsPage::ShutDownSettingsPage(Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_scheduler(scheduler) {
    setObjectName(QStringLiteral("ShutSettings"));

    auto* actions = new QGroupBox(QStringLiteral("Choose Action"), this);
    auto* actionsLayout = new QVBoxLayout(actions);
    for (const ActionRow& row : actionRows()) {
        auto* radio = new QRadioButton(QString::fromLatin1(row.radioCaption), actions);
        radio->setObjectName(QString::fromLatin1(row.radioName));
        radio->setCursor(Qt::PointingHandCursor);
        actionsLayout->addWidget(radio);
        m_radios[static_cast<std::size_t>(row.action)] = radio;
        const PowerAction action = row.action;
        connect(radio, &QRadioButton::toggled, this, [this, action](bool checked) {
            if (checked)
                m_scheduler.checkAction(action);
        });
    }

    m_timeGroup = new QGroupBox(this);
    m_timeGroup->setObjectName(QStringLiteral("timegrp"));
    m_hours = new SpinEdit(scheduler.hoursEdit(), false, m_timeGroup);
    m_hours->setObjectName(QStringLiteral("hour"));
    m_hours->setAccessibleName(QStringLiteral("Countdown hours"));
    m_minutes = new SpinEdit(scheduler.minutesEdit(), false, m_timeGroup);
    m_minutes->setObjectName(QStringLiteral("minute"));
    m_minutes->setAccessibleName(QStringLiteral("Countdown minutes"));
    auto* timeLayout = new QGridLayout(m_timeGroup);
    timeLayout->addWidget(m_hours, 0, 0);
    timeLayout->addWidget(new QLabel(QStringLiteral("hours"), m_timeGroup), 0, 1);
    timeLayout->addWidget(m_minutes, 1, 0);
    timeLayout->addWidget(new QLabel(QStringLiteral("minutes"), m_timeGroup), 1, 1);
    connect(m_hours, &SpinEdit::editingLeft, this, [this] { m_scheduler.hoursEditLeft(); });
    connect(m_minutes, &SpinEdit::editingLeft, this, [this] { m_scheduler.minutesEditLeft(); });

    auto* saveAction = new QPushButton(QStringLiteral("Save this action as default"), this);
    saveAction->setObjectName(QStringLiteral("bsSkinButton1"));
    auto* saveTime = new QPushButton(QStringLiteral("Save this time as default"), this);
    saveTime->setObjectName(QStringLiteral("bsSkinButton2"));
    connect(saveAction, &QPushButton::clicked, this, &ShutDownSettingsPage::saveActionClicked);
    connect(saveTime, &QPushButton::clicked, this, &ShutDownSettingsPage::saveTimeClicked);

    auto* right = new QVBoxLayout;
    right->addWidget(m_timeGroup);
    right->addStretch();
    right->addWidget(saveAction);
    right->addWidget(saveTime);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(actions);
    layout->addLayout(right);
}

QRadioButton* ShutDownSettingsPage::actionRadio(PowerAction action) const {
    return m_radios[static_cast<std::size_t>(action)];
}

void ShutDownSettingsPage::showCheckedAction(PowerAction action) {
    actionRadio(action)->setChecked(true);
}

void ShutDownSettingsPage::showTimeGroupCaption(const std::string& text) {
    m_timeGroup->setTitle(QString::fromStdString(text));
}

void ShutDownSettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_scheduler.shutDownSettingsShown();
}

} // namespace kelvane
