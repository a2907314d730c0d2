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
    m_warn = named(new QGroupBox(warnText, this), QStringLiteral("warn"), warnText);
    m_warn->setCheckable(true);

    m_visual = radio(QStringLiteral("visual"), QStringLiteral("Visual Alert"), m_warn);
    m_audio = radio(QStringLiteral("audio"), QStringLiteral("Audio Alert"), m_warn);
    m_visualandaudio =
        radio(QStringLiteral("visualandaudio"), QStringLiteral("Visual and Audio"), m_warn);
    m_voice = radio(QStringLiteral("voice"), QStringLiteral("Voice"), m_warn);
    m_voice->setToolTip(
        QStringLiteral("This action works only on systems that have installed MS SAM !"));
    m_voice->setAccessibleDescription(m_voice->toolTip());
    m_kinds = new QButtonGroup(this);
    for (QRadioButton* r : {m_visual, m_audio, m_visualandaudio, m_voice})
        m_kinds->addButton(r);

    m_ElPopupButton5 = button(QStringLiteral("ElPopupButton5"), QStringLiteral("Preview"),
                              QStringLiteral("Speak a sample warning"), m_warn);
    m_audiofile =
        named(new QLineEdit(m_warn), QStringLiteral("audiofile"), QStringLiteral("audiofile"));
    m_openfile = button(QStringLiteral("openfile"), QStringLiteral("..."),
                        QStringLiteral("Choose the WAV file"), m_warn);
    m_openfile->setFixedWidth(28);
    m_prev = button(QStringLiteral("prev"), QStringLiteral("Preview"),
                    QStringLiteral("Play the WAV file once"), m_warn);
    const QString loopText = QStringLiteral("Loop sound (repeat until stoped)");
    m_loop = named(new QCheckBox(loopText, m_warn), QStringLiteral("loop"), loopText);

    m_sec_warn = named(new SpinEdit(m_alerts.sec_warn(), true, m_warn), QStringLiteral("sec_warn"),
                       QStringLiteral("sec_warn"));
    QLabel* before =
        label(QStringLiteral("bsSkinStdLabel1"), QStringLiteral("Warn me before"), m_warn);
    QLabel* seconds = label(QStringLiteral("bsSkinStdLabel2"), QStringLiteral("seconds"), m_warn);
    before->setBuddy(m_sec_warn);
    // Room for two digits and the arrows; the spin box's own hint has no text to go by.
    m_sec_warn->setMinimumWidth(52);

    const QString saveText = QStringLiteral("Save Settings");
    m_ElPopupButton2 = button(QStringLiteral("ElPopupButton2"), saveText, QString(), this);

    auto* kinds = new QGridLayout;
    kinds->setVerticalSpacing(2);
    kinds->addWidget(m_visual, 0, 0, Qt::AlignLeft);
    kinds->addWidget(m_audio, 0, 1, Qt::AlignLeft);
    kinds->addWidget(m_visualandaudio, 1, 0, Qt::AlignLeft);
    auto* voiceRow = new QHBoxLayout;
    voiceRow->addWidget(m_voice);
    voiceRow->addWidget(m_ElPopupButton5);
    voiceRow->addStretch();
    kinds->addLayout(voiceRow, 1, 1);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_audiofile, 1);
    fileRow->addWidget(m_openfile);

    auto* soundRow = new QHBoxLayout;
    soundRow->addWidget(m_prev);
    soundRow->addWidget(m_loop);
    soundRow->addStretch();

    auto* leadRow = new QHBoxLayout;
    leadRow->addWidget(before);
    leadRow->addWidget(m_sec_warn);
    leadRow->addWidget(seconds);
    leadRow->addStretch();

    auto* inside = new QVBoxLayout(m_warn);
    inside->setContentsMargins(8, 4, 8, 4);
    inside->setSpacing(4);
    inside->addLayout(kinds);
    inside->addLayout(fileRow);
    inside->addLayout(soundRow);
    inside->addLayout(leadRow);

    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(m_ElPopupButton2);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(4);
    page->addWidget(m_warn);
    page->addLayout(saveRow);
    page->addStretch();

    showSettings();
    m_alerts.setObserver([this] { showSettings(); });

    connect(m_warn, &QGroupBox::toggled, this, [this](bool on) { m_alerts.setWarn(on); });
    connect(m_visual, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_warnings.visualClick();
    });
    connect(m_audio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_warnings.audioClick();
    });
    connect(m_visualandaudio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_warnings.visualandaudioClick();
    });
    // `voice` has no handler of its own; checking it only chooses the kind.
    connect(m_voice, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_alerts.setKind(AlertKind::Voice);
    });
    connect(m_audiofile, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_alerts.setAudiofile(text.toStdString()); });
    connect(m_loop, &QCheckBox::toggled, this, [this](bool on) { m_alerts.setLoop(on); });
    connect(m_ElPopupButton5, &QPushButton::clicked, this,
            [this] { m_warnings.ElPopupButton5Click(); });
    connect(m_openfile, &QPushButton::clicked, this, [this] { m_warnings.openfileClick(); });
    connect(m_prev, &QPushButton::clicked, this, [this] { m_warnings.prevClick(); });
    connect(m_ElPopupButton2, &QPushButton::clicked, this, &AlertsPage::saveSettingsClicked);
}

void AlertsPage::showSettings() {
    m_warn->setChecked(m_alerts.warn());
    switch (m_alerts.kind()) {
    case AlertKind::Visual:
        m_visual->setChecked(true);
        break;
    case AlertKind::Audio:
        m_audio->setChecked(true);
        break;
    case AlertKind::VisualAndAudio:
        m_visualandaudio->setChecked(true);
        break;
    case AlertKind::Voice:
        m_voice->setChecked(true);
        break;
    }
    const QString file = QString::fromStdString(m_alerts.audiofile());
    if (m_audiofile->text() != file)
        m_audiofile->setText(file);
    m_loop->setChecked(m_alerts.loop());
}

} // namespace kelvane
