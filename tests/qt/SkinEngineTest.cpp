#include "SkinEngine.h"

#include "FormParts.h"
#include "MainTimerPage.h"
#include "MainWindow.h"
#include "PageControl.h"
#include "SchedulerRig.h"
#include "SkinFiles.h"
#include "SkinnedFrame.h"
#include "TextFader.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <ostream>
#include <sys/stat.h>
#include <zlib.h>

namespace kelvane::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

QString shippedSkin(const QString& name) {
    return QStringLiteral(KELVANE_SKIN_DIR "/") + name + QStringLiteral(".bskn");
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Qt ignores a style sheet it cannot parse and only says so in a warning.
bool styleSheetParses(const QString& sheet) {
    static bool failed = false;
    failed = false;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            if (message.contains(QLatin1String("Could not parse")))
                failed = true;
        });
    {
        QWidget probe;
        probe.setStyleSheet(sheet);
        QPushButton child(&probe);
        child.ensurePolished();
    }
    qInstallMessageHandler(previous);
    return !failed;
}

class ShippedSkin : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedSkin, ReadsWithoutAProblemAndDecodesItsPictures) {
    const QByteArray file = fileBytes(shippedSkin(QString::fromLatin1(GetParam())));
    ASSERT_FALSE(file.isEmpty()) << "not built: " << GetParam();
    std::string package;
    ASSERT_EQ(SkinContainer::unpack(file.toStdString(), package), SkinFileStatus::Ok);
    std::vector<std::string> problems;
    const auto look = readSkinLook(*SkinPackage::parse(package), SkinLook{}, &problems);
    ASSERT_TRUE(look);
    EXPECT_THAT(problems, IsEmpty());
    EXPECT_EQ(look->name, GetParam());

    const QtSkin skin = QtSkin::fromLook(*look, nullptr);
    const std::pair<SkinPicture, QPixmap> pictures[] = {
        {SkinPicture::Caption, skin.frame.captionPicture},
        {SkinPicture::CaptionInactive, skin.frame.captionPictureInactive},
        {SkinPicture::Button, skin.frame.buttonPicture},
        {SkinPicture::ButtonHover, skin.frame.buttonPictureHover},
        {SkinPicture::ButtonPressed, skin.frame.buttonPicturePressed}};
    for (const auto& [which, pixmap] : pictures)
        EXPECT_EQ(pixmap.isNull(), look->picture(which).empty()) << int(which);
    EXPECT_TRUE(styleSheetParses(skin.styleSheet));
}

INSTANTIATE_TEST_SUITE_P(Skins, ShippedSkin, ::testing::Values("Derode", "Midnight", "Sandstone"));

class Engine : public ::testing::Test, public SchedulerRig {
protected:
    Engine() {
        alert.setObjectName(QStringLiteral("TForm3"));
        alert.setStyleSheet(kAlertSheet);
        fader = new TextFader(&form);
        skins.attachWindow(&form, SkinnedWindow::Main);
        skins.attachWindow(&alert, SkinnedWindow::Alert);
    }

    QPushButton* startButton() {
        auto* button = form.findChild<QPushButton*>(QStringLiteral("ElPopupButton3"));
        button->ensurePolished();
        return button;
    }

    const QString kAlertSheet = QStringLiteral("#Panel1 { color: red; }");
    FormParts parts;
    MainWindow form{parts.with(scheduler)};
    QWidget alert;
    TextFader* fader = nullptr;
    const QFont designFont = form.font();
    SkinEngine skins;
};

TEST_F(Engine, TheBuiltInSkinIsCurrentFromTheStart) {
    EXPECT_EQ(skins.current().name, "Derode");
    EXPECT_EQ(form.skinnedFrame()->skinStyle().captionTop, QColor(0x3a, 0x6e, 0xa5));
    EXPECT_EQ(form.skinnedFrame()->clientSize(), QSize(480, 264));
    EXPECT_EQ(form.size(), QSize(486, 292));
    EXPECT_EQ(startButton()->palette().color(QPalette::Window), QColor(166, 202, 240));
    EXPECT_EQ(form.font(), designFont);
    EXPECT_EQ(alert.styleSheet(), kAlertSheet);
}

TEST_F(Engine, ASkinReachesEveryPartOfEveryWindowAndLeavesNothingBehind) {
    ASSERT_EQ(skins.load(shippedSkin(QStringLiteral("Sandstone"))).status, SkinFileStatus::Ok);
    EXPECT_EQ(skins.current().name, "Sandstone");

    // The frame, with its own metrics.
    const SkinStyle& frame = form.skinnedFrame()->skinStyle();
    EXPECT_EQ(frame.captionTop, QColor(0xc9, 0x67, 0x3d));
    EXPECT_EQ(frame.captionFont.family(), "DejaVu Serif");
    EXPECT_EQ(form.size(), QSize(480 + 2 * 5, 264 + 26 + 2 * 5));
    // Pages, controls and menus: palette and fonts.
    EXPECT_EQ(startButton()->palette().color(QPalette::Button), QColor(0xea, 0xd6, 0xb4));
    EXPECT_EQ(startButton()->font().family(), "DejaVu Serif");
    EXPECT_EQ(form.pages()->tabBar()->font().family(), "DejaVu Serif");
    form.trayMenu()->ensurePolished();
    EXPECT_EQ(form.trayMenu()->palette().color(QPalette::Highlight), QColor(0xb5, 0x56, 0x2f));
    EXPECT_EQ(form.trayMenu()->font().family(), "DejaVu Serif");
    EXPECT_EQ(form.trayMenu()->font().pointSize(), 9);
    EXPECT_EQ(form.mainTimerPage()->quickActionMenu()->font().family(), "DejaVu Serif");
    EXPECT_THAT(form.styleSheet().toStdString(), HasSubstr("QMenu::item:selected"));
    EXPECT_EQ(fader->textColor(), QColor(0x8a, 0x3b, 0x1c));
    // The alert window: its own rules stay, the skin's follow them.
    EXPECT_TRUE(alert.styleSheet().startsWith(kAlertSheet));
    EXPECT_THAT(alert.styleSheet().toStdString(), HasSubstr("#Panel1 { background: #fffaf0;"));
    EXPECT_EQ(alert.font().family(), "DejaVu Serif");
    EXPECT_EQ(alert.font().pixelSize(), 10);
    // A message box, as it opens.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), QStringLiteral("x"),
                    QMessageBox::Ok, &form);
    skins.styleMessageBox(box);
    EXPECT_EQ(box.font().family(), "DejaVu Serif");
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(0xf3, 0xe6, 0xcf));

    // Back to the built-in skin: the windows are as they were.
    ASSERT_EQ(skins.load(shippedSkin(QStringLiteral("Derode"))).status, SkinFileStatus::Ok);
    EXPECT_EQ(form.font(), designFont);
    EXPECT_EQ(startButton()->font(), designFont);
    EXPECT_EQ(form.pages()->tabBar()->font(), designFont);
    EXPECT_EQ(form.trayMenu()->font().family(), QMenu().font().family());
    EXPECT_EQ(form.styleSheet(), "");
    EXPECT_EQ(alert.styleSheet(), kAlertSheet);
    EXPECT_EQ(alert.font(), QWidget().font());
    EXPECT_EQ(fader->textColor(), QColor(0, 0, 128));
    EXPECT_EQ(form.size(), QSize(486, 292));
    EXPECT_EQ(startButton()->palette().color(QPalette::Window), QColor(166, 202, 240));
    EXPECT_EQ(startButton()->palette().color(QPalette::Button),
              QApplication::style()->standardPalette().color(QPalette::Button));
}

TEST_F(Engine, AWindowThatGoesAwayIsDropped) {
    {
        QWidget passing;
        skins.attachWindow(&passing, SkinnedWindow::Alert);
    }
    EXPECT_EQ(skins.load(shippedSkin(QStringLiteral("Midnight"))).status, SkinFileStatus::Ok);
}

struct FailedLoad {
    const char* name;
    std::function<QString(const QTemporaryDir&)> make; // the path to load
    SkinFileStatus status;
    const char* message; // %1: the path
    bool throws;         // from loadCompressedSkin, as the settings load calls it
};

void PrintTo(const FailedLoad& c, std::ostream* os) {
    *os << c.name;
}

class FailedLoads : public ::testing::TestWithParam<FailedLoad>, public SchedulerRig {};

TEST_P(FailedLoads, KeepTheSkinInUseAndSayWhy) {
    QTemporaryDir dir;
    const QString path = GetParam().make(dir);
    SkinEngine skins;
    QWidget window;
    skins.attachWindow(&window, SkinnedWindow::Main);
    ASSERT_EQ(skins.load(shippedSkin(QStringLiteral("Midnight"))).status, SkinFileStatus::Ok);
    const QString sheet = window.styleSheet();

    const SkinEngine::LoadResult result = skins.load(path);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.message, QString::fromUtf8(GetParam().message).arg(path));
    EXPECT_EQ(skins.current().name, "Midnight");
    EXPECT_EQ(window.styleSheet(), sheet);
    if (GetParam().throws)
        EXPECT_THROW(skins.loadCompressedSkin(path.toStdString()), std::runtime_error);
    else
        EXPECT_FALSE(skins.loadCompressedSkin(path.toStdString()));
}

QString written(const QTemporaryDir& dir, const std::string& bytes) {
    const QString path = dir.filePath(QStringLiteral("test.bskn"));
    writeFileBytes(path.toStdString(), bytes);
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailedLoads,
    ::testing::Values(
        FailedLoad{"Missing", [](const QTemporaryDir& d) { return d.filePath("gone.bskn"); },
                   SkinFileStatus::CannotOpen,
                   "Cannot open the skin file \"%1\": No such file or directory", true},
        FailedLoad{"AFolder",
                   [](const QTemporaryDir& d) {
                       QDir(d.path()).mkdir(QStringLiteral("folder.bskn"));
                       return d.filePath(QStringLiteral("folder.bskn"));
                   },
                   SkinFileStatus::CannotOpen, "Cannot open the skin file \"%1\": It is a folder",
                   true},
        // Opening a FIFO would wait for a writer for ever.
        FailedLoad{"AFifo",
                   [](const QTemporaryDir& d) {
                       const QString path = d.filePath(QStringLiteral("fifo.bskn"));
                       mkfifo(path.toLocal8Bit().constData(), 0600);
                       return path;
                   },
                   SkinFileStatus::CannotOpen,
                   "Cannot open the skin file \"%1\": It is not a regular file", true},
        FailedLoad{"CutShort",
                   [](const QTemporaryDir& d) {
                       const std::string file = packedSkin("[Skin]\nName=Short\n");
                       return written(d, file.substr(0, file.size() - 4));
                   },
                   SkinFileStatus::ShorterThanLength,
                   "The skin file \"%1\" ends before the length its header states", true},
        FailedLoad{
            "NoSkinHeader",
            [](const QTemporaryDir& d) { return written(d, "[Settings]\r\nAlert=visual\r\n"); },
            SkinFileStatus::NotASkin, "\"%1\" is not a skin file", false},
        FailedLoad{"NoSkinInside",
                   [](const QTemporaryDir& d) {
                       return written(d, SkinContainer::pack("just some bytes"));
                   },
                   SkinFileStatus::NotASkin, "\"%1\" is not a skin file", false}),
    [](const ::testing::TestParamInfo<FailedLoad>& c) { return c.param.name; });

// A PNG that claims `width` x `height` pixels: signature and header, no image data.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::string ihdr = "IHDR";
    for (const std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr.push_back(static_cast<char>((value >> shift) & 0xFF));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png("\x89PNG\r\n\x1a\n\x00\x00\x00\x0d", 12);
    png += ihdr;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(ihdr.data()), uInt(ihdr.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(static_cast<char>((crc >> shift) & 0xFF));
    return png;
}

TEST(SkinPictures, ThatDoNotDecodeOrAreHugeAreDrawnFromTheColours) {
    const std::string file =
        packedSkin("[Frame]\nCaptionPicture=broken.png\n"
                   "ButtonPicture=huge.png\nButtonPictureHover=small.png\n",
                   {{"broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "junk"},
                    {"huge.png", pngHeaderOnly(100000, 100000)},
                    {"small.png", pngHeaderOnly(2, 2)}});
    const SkinFileContents contents = readSkinFile(file, SkinLook{});
    ASSERT_EQ(contents.status, SkinFileStatus::Ok);
    const QtSkin skin = QtSkin::fromLook(contents.look, nullptr);
    EXPECT_TRUE(skin.frame.captionPicture.isNull());
    EXPECT_TRUE(skin.frame.buttonPicture.isNull());
    // Its size is sane, but it holds no pixels.
    EXPECT_TRUE(skin.frame.buttonPictureHover.isNull());
    EXPECT_EQ(skin.frame.captionTop, QColor(0x3a, 0x6e, 0xa5));
}

} // namespace
} // namespace kelvane::testing
