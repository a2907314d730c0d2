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
    m_autostart = checkBox("autostart", QStringLiteral("Auto Start when Windows starts"), group);
    m_savepos = checkBox("savepos", QStringLiteral("Save window position"), group);
    m_traywhenminimized =
        checkBox("traywhenminimized", QStringLiteral("Send to tray when minimized"), group);
    m_saveAll = new QPushButton(QStringLiteral("Save All Settings"), group);
    m_saveAll->setObjectName(QStringLiteral("SaveBut"));
    m_saveAll->setAccessibleName(m_saveAll->text());

    auto* boxes = new QVBoxLayout(group);
    boxes->addWidget(m_autostart);
    boxes->addWidget(m_savepos);
    boxes->addWidget(m_traywhenminimized);
    boxes->addWidget(m_saveAll, 0, Qt::AlignLeft);
    auto* page = new QVBoxLayout(this);
    page->addWidget(group);
    page->addStretch();

    showModel();
    // toggled, not clicked: a box set from code behaves like a click, as the program expects.
    connect(m_autostart, &QCheckBox::toggled, this, [this](bool on) { m_model.setAutostart(on); });
    connect(m_savepos, &QCheckBox::toggled, this, [this](bool on) { m_model.setSavepos(on); });
    connect(m_traywhenminimized, &QCheckBox::toggled, this,
            [this](bool on) { m_model.setTraywhenminimized(on); });
    connect(m_saveAll, &QPushButton::clicked, this, [&settings] { settings.SaveButClick(); });
    m_model.setObserver([this] { showModel(); });
}

GeneralSettingsPage::~GeneralSettingsPage() {
    m_model.setObserver({});
}

void GeneralSettingsPage::showModel() {
    // setChecked emits toggled only on a change, and the model ignores a value it holds.
    m_autostart->setChecked(m_model.autostart());
    m_savepos->setChecked(m_model.savepos());
    m_traywhenminimized->setChecked(m_model.traywhenminimized());
}

} // namespace kelvane
