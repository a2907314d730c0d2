#include "GeneralSettingsPage.h"

#include "GeneralSettings.h"
#include "SettingsFile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvane {

namespace {

QCheckBox* checkBox(const char* name, const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(text);
    return box;
}

} // namespace

GeneralSettingsPage::GeneralSettingsPage(GeneralSettings& model, SettingsFile& settings,
                                         QWidget* parent)
    : QWidget(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("general"));
    auto* group = new QGroupBox(QStringLiteral("Settings"), this);
    group->setAccessibleName(group->title());
    m_autoStart = checkBox("autostart", QStringLiteral("Auto Start when Windows starts"), group);
    m_savePosition = checkBox("savepos", QStringLiteral("Save window position"), group);
    m_trayWhenMinimized =
        checkBox("traywhenminimized", QStringLiteral("Send to tray when minimized"), group);
    m_saveAll = new QPushButton(QStringLiteral("Save All Settings"), group);
    m_saveAll->setObjectName(QStringLiteral("SaveBut"));
    m_saveAll->setAccessibleName(m_saveAll->text());

    auto* boxes = new QVBoxLayout(group);
    boxes->addWidget(m_autoStart);
    boxes->addWidget(m_savePosition);
    boxes->addWidget(m_trayWhenMinimized);
    boxes->addWidget(m_saveAll, 0, Qt::AlignLeft);
    auto* page = new QVBoxLayout(this);
    page->addWidget(group);
    page->addStretch();

    showModel();
    // toggled, not clicked: a box set from code behaves like a click, as the program expects.
    connect(m_autoStart, &QCheckBox::toggled, this, [this](bool on) { m_model.setAutoStart(on); });
    connect(m_savePosition, &QCheckBox::toggled, this,
            [this](bool on) { m_model.setSavePosition(on); });
    connect(m_trayWhenMinimized, &QCheckBox::toggled, this,
            [this](bool on) { m_model.setTrayWhenMinimized(on); });
    connect(m_saveAll, &QPushButton::clicked, this, [&settings] { settings.saveAllSettings(); });
    m_model.setObserver([this] { showModel(); });
}

GeneralSettingsPage::~GeneralSettingsPage() {
    m_model.setObserver({});
}

void GeneralSettingsPage::showModel() {
    // setChecked emits toggled only on a change, and the model ignores a value it holds.
    m_autoStart->setChecked(m_model.autoStart());
    m_savePosition->setChecked(m_model.savePosition());
    m_trayWhenMinimized->setChecked(m_model.trayWhenMinimized());
}

} // namespace kelvane
