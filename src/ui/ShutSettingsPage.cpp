#include "ShutSettingsPage.h"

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

ShutSettingsPage::ShutSettingsPage(Scheduler& scheduler, QWidget* parent)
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

    m_timegrp = new QGroupBox(QString::fromStdString(scheduler.timegrpCaption()), this);
    m_timegrp->setObjectName(QStringLiteral("timegrp"));
    m_hour = new SpinEdit(scheduler.hour(), false, m_timegrp);
    m_hour->setObjectName(QStringLiteral("hour"));
    m_hour->setAccessibleName(QStringLiteral("hour"));
    m_minute = new SpinEdit(scheduler.minute(), false, m_timegrp);
    m_minute->setObjectName(QStringLiteral("minute"));
    m_minute->setAccessibleName(QStringLiteral("minute"));
    auto* timeLayout = new QGridLayout(m_timegrp);
    timeLayout->addWidget(m_hour, 0, 0);
    timeLayout->addWidget(new QLabel(QStringLiteral("hours"), m_timegrp), 0, 1);
    timeLayout->addWidget(m_minute, 1, 0);
    timeLayout->addWidget(new QLabel(QStringLiteral("minutes"), m_timegrp), 1, 1);
    connect(m_hour, &SpinEdit::editingLeft, this, [this] { m_scheduler.hourEditExit(); });
    connect(m_minute, &SpinEdit::editingLeft, this, [this] { m_scheduler.minuteEditExit(); });

    auto* saveAction = new QPushButton(QStringLiteral("Save this action as default"), this);
    saveAction->setObjectName(QStringLiteral("bsSkinButton1"));
    auto* saveTime = new QPushButton(QStringLiteral("Save this time as default"), this);
    saveTime->setObjectName(QStringLiteral("bsSkinButton2"));
    connect(saveAction, &QPushButton::clicked, this, &ShutSettingsPage::saveActionClicked);
    connect(saveTime, &QPushButton::clicked, this, &ShutSettingsPage::saveTimeClicked);

    auto* right = new QVBoxLayout;
    right->addWidget(m_timegrp);
    right->addStretch();
    right->addWidget(saveAction);
    right->addWidget(saveTime);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(actions);
    layout->addLayout(right);

    showCheckedAction();
}

QRadioButton* ShutSettingsPage::radio(PowerAction action) const {
    return m_radios[static_cast<std::size_t>(action)];
}

void ShutSettingsPage::showCheckedAction() {
    radio(m_scheduler.checkedAction())->setChecked(true);
}

void ShutSettingsPage::showTimegrpCaption() {
    m_timegrp->setTitle(QString::fromStdString(m_scheduler.timegrpCaption()));
}

void ShutSettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_scheduler.ShutSettingsShow();
}

} // namespace kelvane
