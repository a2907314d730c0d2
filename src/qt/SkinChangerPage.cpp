#include "SkinChangerPage.h"

#include "ImageList.h"
#include "MessageBoxPort.h"
#include "SettingsFile.h"
#include "SkinEngine.h"
#include "SkinFileList.h"
#include "TextFader.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace kelvane {

namespace {

constexpr int kPictureSize = 41;

} // namespace

QPixmap SkinChangerPage::picture() {
    QPixmap pixmap(kPictureSize, kPictureSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(qreal(kPictureSize) / ImageList::kSize, qreal(kPictureSize) / ImageList::kSize);
    ImageList::paint(p, 9);
    return pixmap;
}

namespace {

// A sunken panel holding one text fader.
TextFader* faderInPanel(const QString& panelName, const QString& faderName, const QRect& place,
                        const QStringList& lines, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(panelName);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setGeometry(place);
    auto* fader = new TextFader(panel);
    fader->setObjectName(faderName);
    fader->setGeometry(panel->rect().adjusted(3, 3, -3, -3));
    fader->setLines(lines);
    fader->setActive(true);
    return fader;
}

QStringList qtLines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines)
        list << QString::fromStdString(line);
    return list;
}

QPushButton* button(const QString& name, const QString& text, const QRect& place, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    button->setGeometry(place);
    return button;
}

} // namespace

QStringList SkinChangerPage::hintLines() {
    return qtLines(skinHintLines());
}

QStringList SkinChangerPage::installLines() {
    return qtLines(skinInstallLines());
}

SkinChangerPage::SkinChangerPage(SkinEngine& skins, SettingsFile& settings,
                                 MessageBoxPort& messages, QWidget* parent)
    : QWidget(parent)
    , m_skins(skins)
    , m_settings(settings)
    , m_messages(messages) {
    setObjectName(QStringLiteral("skinChangerContent"));

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image9"));
    m_picture->setGeometry(16, 8, kPictureSize, kPictureSize);
    m_picture->setPixmap(picture());
    m_picture->setAccessibleName(QStringLiteral("Skins"));

    m_group = new QGroupBox(QStringLiteral("Choose Skin"), this);
    m_group->setObjectName(QStringLiteral("gb3"));
    m_group->setGeometry(64, 16, 249, 185);
    m_files = new SkinFileList(m_group);
    m_files->setGeometry(16, 32, 217, 113);
    m_select = button(QStringLiteral("bsSkinSpeedButton1"), QStringLiteral("Select"),
                      QRect(16, 152, 97, 25), m_group);
    m_refresh = button(QStringLiteral("bsSkinSpeedButton2"), QStringLiteral("Refresh"),
                       QRect(136, 152, 97, 25), m_group);
    connect(m_select, &QPushButton::clicked, this, &SkinChangerPage::selectSkin);
    connect(m_refresh, &QPushButton::clicked, this, &SkinChangerPage::refresh);

    m_hint = faderInPanel(QStringLiteral("bsSkinPanel4"), QStringLiteral("TextFader1"),
                          QRect(320, 16, 145, 73), hintLines(), this);
    m_install = faderInPanel(QStringLiteral("bsSkinPanel5"), QStringLiteral("TextFader2"),
                             QRect(320, 128, 145, 73), installLines(), this);
}

void SkinChangerPage::selectSkin() {
    const SkinSelection selection{
        [this](const std::string& file) {
            const SkinEngine::LoadResult loaded = m_skins.load(QString::fromStdString(file));
            return SkinLoadOutcome{loaded.status, loaded.message.toStdString()};
        },
        [this](const std::string& file) { m_settings.saveSkinChoice(file); }, m_messages};
    kelvane::selectSkin(selection, m_files->selectedFullName().toStdString());
}

void SkinChangerPage::refresh() {
    m_files->refill();
}

} // namespace kelvane
