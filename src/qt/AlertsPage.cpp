#include "AlertsPage.h"

#include "AlertSettings.h"
#include "SpinEdit.h"
#include "Warnings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace kelvane {

namespace {

template <typename W> W* named(W* widget, const QString& name, const QString& accessibleName) {
    widget->setObjectName(name);
    widget->setAccessibleName(accessibleName);
    return widget;
}

QRadioButton* radio(const QString& name, const QString& text, QWidget* parent) {
    return named(new QRadioButton(text, parent), name, text);
}

QPushButton* button(const QString& name, const QString& text, const QString& description,
                    QWidget* parent) {
    auto* b = named(new QPushButton(text, parent), name, text);
    b->setAccessibleDescription(description);
    b->setAutoDefault(false);
    return b;
}

QLabel* label(const QString& name, const QString& text, QWidget* parent) {
    return named(new QLabel(text, parent), name, text);
}

} // namespace

AlertsPage::AlertsPage(AlertSettings& alerts, Warnings& warnings, QWidget* parent)
    : QWidget(parent)
    , m_alerts(alerts)
    , m_warnings(warnings) {
    setObjectName(QStringLiteral("alerts"));

    const QString warnText = QStringLiteral("Warn me before ShutDown");
    m_warningGroup = named(new QGroupBox(warnText, this), QStringLiteral("warn"), warnText);
    m_warningGroup->setCheckable(true);

    m_kinds = new QButtonGroup(this);
    for (const AlertKindRow& kind : alertKindRows()) {
        QRadioButton* button = radio(QString::fromLatin1(kind.radioName),
                                     QString::fromLatin1(kind.caption), m_warningGroup);
        if (*kind.toolTip != '\0') {
            button->setToolTip(QString::fromLatin1(kind.toolTip));
            button->setAccessibleDescription(button->toolTip());
        }
        m_kinds->addButton(button);
        m_radios[static_cast<std::size_t>(kind.kind)] = button;
        // Checking a kind from code chooses it as a click does.
        connect(button, &QRadioButton::toggled, this, [this, chosen = kind.kind](bool on) {
            if (on)
                m_alerts.setKind(chosen);
        });
    }
    m_visual = m_radios[0];
    m_audio = m_radios[1];
    m_visualAndAudio = m_radios[2];
    m_voice = m_radios[3];

    m_voicePreview = button(QStringLiteral("ElPopupButton5"), QStringLiteral("Preview"),
                            QStringLiteral("Speak a sample warning"), m_warningGroup);
    m_audioFile = named(new QLineEdit(m_warningGroup), QStringLiteral("audiofile"),
                        QStringLiteral("WAV file"));
    m_browse = button(QStringLiteral("openfile"), QStringLiteral("..."),
                      QStringLiteral("Choose the WAV file"), m_warningGroup);
    m_browse->setFixedWidth(28);
    m_soundPreview = button(QStringLiteral("prev"), QStringLiteral("Preview"),
                            QStringLiteral("Play the WAV file once"), m_warningGroup);
    const QString loopText = QStringLiteral("Loop sound (repeat until stoped)");
    m_loop = named(new QCheckBox(loopText, m_warningGroup), QStringLiteral("loop"), loopText);

    m_leadTime = named(new SpinEdit(m_alerts.leadTime(), true, m_warningGroup),
                       QStringLiteral("sec_warn"), QStringLiteral("Warn me before (seconds)"));
    QLabel* before =
        label(QStringLiteral("bsSkinStdLabel1"), QStringLiteral("Warn me before"), m_warningGroup);
    QLabel* seconds =
        label(QStringLiteral("bsSkinStdLabel2"), QStringLiteral("seconds"), m_warningGroup);
    before->setBuddy(m_leadTime);
    // Room for two digits and the arrows; the spin box's own hint has no text to go by.
    m_leadTime->setMinimumWidth(52);

    const QString saveText = QStringLiteral("Save Settings");
    m_save = button(QStringLiteral("ElPopupButton2"), saveText, QString(), this);

    auto* kinds = new QGridLayout;
    kinds->setVerticalSpacing(2);
    kinds->addWidget(m_visual, 0, 0, Qt::AlignLeft);
    kinds->addWidget(m_audio, 0, 1, Qt::AlignLeft);
    kinds->addWidget(m_visualAndAudio, 1, 0, Qt::AlignLeft);
    auto* voiceRow = new QHBoxLayout;
    voiceRow->addWidget(m_voice);
    voiceRow->addWidget(m_voicePreview);
    voiceRow->addStretch();
    kinds->addLayout(voiceRow, 1, 1);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_audioFile, 1);
    fileRow->addWidget(m_browse);

    auto* soundRow = new QHBoxLayout;
    soundRow->addWidget(m_soundPreview);
    soundRow->addWidget(m_loop);
    soundRow->addStretch();

    auto* leadRow = new QHBoxLayout;
    leadRow->addWidget(before);
    leadRow->addWidget(m_leadTime);
    leadRow->addWidget(seconds);
    leadRow->addStretch();

    auto* inside = new QVBoxLayout(m_warningGroup);
    inside->setContentsMargins(8, 4, 8, 4);
    inside->setSpacing(4);
    inside->addLayout(kinds);
    inside->addLayout(fileRow);
    inside->addLayout(soundRow);
    inside->addLayout(leadRow);

    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(m_save);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(4);
    page->addWidget(m_warningGroup);
    page->addLayout(saveRow);
    page->addStretch();

    showSettings();
    m_alerts.setObserver([this] { showSettings(); });

    connect(m_warningGroup, &QGroupBox::toggled, this,
            [this](bool on) { m_alerts.setWarningEnabled(on); });
    connect(m_audioFile, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_alerts.setAudioFile(text.toStdString()); });
    connect(m_loop, &QCheckBox::toggled, this, [this](bool on) { m_alerts.setLoopSound(on); });
    connect(m_voicePreview, &QPushButton::clicked, this, [this] { m_warnings.previewVoice(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { m_warnings.chooseSoundFile(); });
    connect(m_soundPreview, &QPushButton::clicked, this, [this] { m_warnings.previewSound(); });
    connect(m_save, &QPushButton::clicked, this, &AlertsPage::saveSettingsClicked);
}

void AlertsPage::showSettings() {
    m_warningGroup->setChecked(m_alerts.warningEnabled());
    m_radios[static_cast<std::size_t>(m_alerts.kind())]->setChecked(true);
    const QString file = QString::fromStdString(m_alerts.audioFile());
    if (m_audioFile->text() != file)
        m_audioFile->setText(file);
    m_loop->setChecked(m_alerts.loopSound());
}

} // namespace kelvane
