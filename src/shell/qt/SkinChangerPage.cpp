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

const char* const kNoSkinSelectedMessage = "There is no skin installed or no skin is selected !";

namespace {

constexpr int kPictureSize = 41;

// The skin changer's picture of the image list (a painter's palette), drawn at full size.
QPixmap palettePicture() {
    QPixmap pixmap(kPictureSize, kPictureSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(qreal(kPictureSize) / ImageList::kSize, qreal(kPictureSize) / ImageList::kSize);
    ImageList::paint(p, 9);
    return pixmap;
}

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
    return {QStringLiteral("K.L.V Skin Changer PRO"),
            QString(),
            QStringLiteral("For more skins, please visit"),
            QStringLiteral("www.example.org/kelvane"),
            QStringLiteral("or"),
            QStringLiteral("mail to"),
            QStringLiteral("skins@example.org"),
            QString()};
}

QStringList SkinChangerPage::installLines() {
    return {QStringLiteral("How To Install Skin:"),
            QStringLiteral("Just put the downloaded file"),
            QStringLiteral("into KLV directory"),
            QStringLiteral("and select the file directly"),
            QStringLiteral("from K.L.V Skin Changer"),
            QString(),
            QString()};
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
    m_picture->setPixmap(palettePicture());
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
    if (m_files->selectedRow() < 0) {
        m_messages.skinnedMessage(kNoSkinSelectedMessage, MessageType::Error);
        return;
    }
    const QString file = m_files->selectedFullName();
    const SkinEngine::LoadResult loaded = m_skins.load(file);
    switch (loaded.status) {
    case SkinFileStatus::Ok:
        break;
    case SkinFileStatus::NotASkin:
        // Stored, it would only fail again at every start.
        m_messages.skinnedMessage(loaded.message.toStdString(), MessageType::Error);
        return;
    case SkinFileStatus::CannotOpen:
    case SkinFileStatus::ShorterThanLength:
        // The load's own error, reported as the program reports any unexpected failure.
        m_messages.plainMessage(loaded.message.toStdString(), MessageType::Error);
        return;
    }
    try {
        m_settings.saveSkinChoice(file.toStdString());
    } catch (const std::exception& error) {
        m_messages.plainMessage(error.what(), MessageType::Error);
    }
}

void SkinChangerPage::refresh() {
    m_files->refill();
}

} // namespace kelvane
