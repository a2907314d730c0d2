#include "MainTimerPage.h"

#include "EffectLabel.h"
#include "ImageList.h"
#include "Menus.h"
#include "Scheduler.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvane {

namespace {

EffectLabel* bigLabel(const QString& name, const QString& text, int pixels, QWidget* parent) {
    auto* label = new EffectLabel(text, parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixels);
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

MainTimerPage::MainTimerPage(Scheduler& scheduler, const ImageList& images, QWidget* parent)
    : QWidget(parent)
    , m_scheduler(scheduler) {
    setObjectName(QStringLiteral("Main"));
    // A skin's style sheet may give the page a background of its own.
    setAttribute(Qt::WA_StyledBackground);

    // The texts come from the scheduler when the window attaches to it.
    m_actionLabel = bigLabel(QStringLiteral("act"), QString(), 29, this);
    m_countdownLabel = bigLabel(QStringLiteral("time"), QString(), 32, this);
    m_countdownLabel->setMinimumHeight(48);

    m_start = new QPushButton(QStringLiteral("Start Timer"), this);
    m_start->setObjectName(QStringLiteral("ElPopupButton3"));
    m_cancel = new QPushButton(QStringLiteral("Cancel Timer"), this);
    m_cancel->setObjectName(QStringLiteral("Cancel"));

    m_quickActionMenu = new QMenu(this);
    m_quickActionMenu->setObjectName(QStringLiteral("quickaction"));
    for (const QuickActionItem& item : quickActionItems()) {
        QAction* action = m_quickActionMenu->addAction(images.icon(item.picture),
                                                       QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        connect(action, &QAction::triggered, this,
                [this, item] { m_scheduler.quickAction(item.action); });
    }

    m_quickButton = new QToolButton(this);
    m_quickButton->setObjectName(QStringLiteral("bsSkinMenuSpeedButton1"));
    m_quickButton->setText(QStringLiteral("Quick Action"));
    m_quickButton->setMenu(m_quickActionMenu);
    m_quickButton->setPopupMode(QToolButton::InstantPopup);
    m_quickButton->setToolButtonStyle(Qt::ToolButtonTextOnly);

    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(m_start), static_cast<QAbstractButton*>(m_cancel),
          static_cast<QAbstractButton*>(m_quickButton)}) {
        button->setMinimumSize(105, 30);
        button->setCursor(Qt::PointingHandCursor);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_quickButton);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_actionLabel, 1);
    layout->addWidget(m_countdownLabel, 1);
    layout->addLayout(buttons);

    connect(m_start, &QPushButton::clicked, this,
            [this] { m_scheduler.startCountdown(StartFrom::Button); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_scheduler.cancelCountdown(); });
}

void MainTimerPage::showActionCaption(const std::string& text) {
    m_actionLabel->setText(QString::fromStdString(text));
}

void MainTimerPage::showCountdown(const std::string& text) {
    m_countdownLabel->setText(QString::fromStdString(text));
}

} // namespace kelvane
