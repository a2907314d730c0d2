#include "SkinChangerPage.h"

#include "FakeFileSystem.h"
#include "FormParts.h"
#include "IniFile.h"
#include "MainWindow.h"
#include "PageControl.h"
#include "PosixFileSystem.h"
#include "SettingsFixture.h"
#include "SkinEngine.h"
#include "SkinFileList.h"
#include "SkinFiles.h"
#include "SkinnedFrame.h"
#include "TextFader.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>
#include <sys/stat.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

QString shippedSkin(const QString& name) {
    return QStringLiteral(KELVANE_SKIN_DIR "/") + name + QStringLiteral(".bskn");
}

// Makes `path` the working directory while it lives.
class WorkingDirectory final {
public:
    explicit WorkingDirectory(const QString& path)
        : m_previous(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~WorkingDirectory() { QDir::setCurrent(m_previous); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    QString m_previous;
};

void touch(const QString& path, const QByteArray& bytes = {}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

TEST(SkinFileNames, AreTheFolderSkinFilesInAnyCaseSortedByName) {
    QTemporaryDir dir;
    for (const char* name : {"b.bskn", "A.BSKN", "c.Bskn", ".hidden.bskn", "notes.txt",
                             "skin.bskn.bak", "x.bsk", "bskn"})
        touch(dir.filePath(QString::fromLatin1(name)));
    QDir(dir.path()).mkdir(QStringLiteral("folder.bskn"));
    QDir(dir.path()).mkdir(QStringLiteral(".hidden"));
    touch(dir.filePath(QStringLiteral(".hidden/inner.bskn")));
    mkfifo(dir.filePath(QStringLiteral("fifo.bskn")).toLocal8Bit().constData(), 0600);
    QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("dead.bskn")));
    QFile::link(dir.filePath(QStringLiteral("b.bskn")), dir.filePath(QStringLiteral("link.bskn")));
    EXPECT_EQ(skinFileNames(dir.path()), QStringList({"A.BSKN", "b.bskn", "c.Bskn", "link.bskn"}));
}

TEST(SkinFileList, GivesTheSelectedFullNameWithOneSeparator) {
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("one.bskn")));
    for (const QString& folder : {dir.path(), dir.path() + QLatin1Char('/')}) {
        SkinFileList list(folder, nullptr);
        EXPECT_EQ(list.selectedRow(), -1);
        EXPECT_EQ(list.selectedFullName(), "");
        list.setCurrentRow(0);
        EXPECT_EQ(list.selectedRow(), 0);
        EXPECT_EQ(list.selectedFullName(), dir.filePath(QStringLiteral("one.bskn")));
    }
}

// The page in the main window, made in `skinFolder` as the working directory, with the
// settings file of `settingsFolder` on `files`.
class SkinPage : public ::testing::Test {
protected:
    explicit SkinPage(FileSystemPort* files = nullptr)
        : settings(files ? *files : disk, settingsDir.path().toStdString()) {
        skins.attachWindow(&form, SkinnedWindow::Main);
    }

    void makePage() {
        WorkingDirectory here(skinDir.path());
        page = new SkinChangerPage(skins, settings.settings, settings.messages);
        form.installPage(Page::SkinChanger, page);
    }

    void copyShipped(const QString& name) {
        ASSERT_TRUE(QFile::copy(shippedSkin(name), skinDir.filePath(name + ".bskn")));
    }

    QStringList listed() const {
        QStringList names;
        for (int i = 0; i < page->fileList()->count(); ++i)
            names << page->fileList()->item(i)->text();
        return names;
    }

    void pick(const QString& name) {
        const auto found = page->fileList()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        page->fileList()->setCurrentItem(found.first());
    }

    void clickSelect() { QTest::mouseClick(page->selectButton(), Qt::LeftButton); }

    std::string stored(const char* key) {
        PosixFileSystem files;
        return IniFile(files, settings.settings.path()).readString("Settings", key);
    }

    std::vector<FakeMessageBox::Shown> shown() const { return settings.messages.shown; }

    QTemporaryDir skinDir;
    QTemporaryDir settingsDir;
    PosixFileSystem disk;
    SettingsParts settings;
    FormParts parts;
    MainWindow form{parts.with(settings.scheduler)};
    SkinEngine skins;
    SkinChangerPage* page = nullptr;
};

TEST_F(SkinPage, IsLaidOutAsDesignedAndFitsItsPage) {
    makePage();
    form.show();
    QWidget* sheet = form.page(QStringLiteral("sknchanger"));
    form.showPage(Page::SkinChanger);
    struct Place {
        const char* name;
        QRect rect;
    };
    for (const Place& place :
         {Place{"Image9", {16, 8, 41, 41}}, Place{"gb3", {64, 16, 249, 185}},
          Place{"filelistbox", {16, 32, 217, 113}}, Place{"bsSkinSpeedButton1", {16, 152, 97, 25}},
          Place{"bsSkinSpeedButton2", {136, 152, 97, 25}},
          Place{"bsSkinPanel4", {320, 16, 145, 73}}, Place{"bsSkinPanel5", {320, 128, 145, 73}}}) {
        auto* widget = page->findChild<QWidget*>(QString::fromLatin1(place.name));
        ASSERT_NE(widget, nullptr) << place.name;
        EXPECT_EQ(widget->geometry(), place.rect) << place.name;
        const QRect onSheet(widget->mapTo(sheet, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(sheet->rect().contains(onSheet)) << place.name << " lies outside the page";
    }
    EXPECT_EQ(page->findChild<QGroupBox*>(QStringLiteral("gb3"))->title(), "Choose Skin");
    EXPECT_EQ(page->selectButton()->text(), "Select");
    EXPECT_EQ(page->refreshButton()->text(), "Refresh");
    EXPECT_EQ(page->hintFader()->objectName(), "TextFader1");
    EXPECT_EQ(page->installFader()->objectName(), "TextFader2");
    EXPECT_EQ(page->hintFader()->lines(), SkinChangerPage::hintLines());
    EXPECT_EQ(page->installFader()->lines(), SkinChangerPage::installLines());
    EXPECT_EQ(page->fileList()->font().family(), QFont(QStringLiteral("Arial")).family());
}

TEST_F(SkinPage, SelectWithNothingSelectedSaysSoAndStoresNothing) {
    copyShipped(QStringLiteral("Midnight"));
    makePage();
    EXPECT_THAT(listed(), ElementsAre("Midnight.bskn"));
    EXPECT_EQ(page->fileList()->selectedRow(), -1);
    clickSelect();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_TRUE(shown()[0].skinned);
    EXPECT_EQ(shown()[0].text, "There is no skin installed or no skin is selected !");
    EXPECT_EQ(shown()[0].type, MessageType::Error);
    EXPECT_EQ(skins.current().name, "Derode");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(settings.settings.path())));
}

TEST_F(SkinPage, AnEmptyFolderListsNothingAndSelectSaysSo) {
    makePage();
    EXPECT_THAT(listed(), IsEmpty());
    clickSelect();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, kNoSkinSelectedMessage);
}

TEST_F(SkinPage, RefreshListsNewFilesAndClearsTheSelection) {
    copyShipped(QStringLiteral("Sandstone"));
    makePage();
    pick(QStringLiteral("Sandstone.bskn"));
    copyShipped(QStringLiteral("Midnight"));
    EXPECT_THAT(listed(), ElementsAre("Sandstone.bskn"));
    QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
    EXPECT_THAT(listed(), ElementsAre("Midnight.bskn", "Sandstone.bskn"));
    clickSelect();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, kNoSkinSelectedMessage);
}

TEST_F(SkinPage, SelectAppliesTheSkinAndStoresItsFullNameAndFolder) {
    copyShipped(QStringLiteral("Midnight"));
    makePage();
    pick(QStringLiteral("Midnight.bskn"));
    clickSelect();
    EXPECT_THAT(shown(), IsEmpty());
    EXPECT_EQ(skins.current().name, "Midnight");
    EXPECT_EQ(form.skinnedFrame()->skinStyle().captionHeight, 24);
    const std::string folder = skinDir.path().toStdString() + "/";
    EXPECT_EQ(stored("CompressedSkin"), folder + "Midnight.bskn");
    EXPECT_EQ(stored("CompressedSkinDir"), folder);
}

TEST_F(SkinPage, AFileThatIsNoSkinIsReportedAndNotStored) {
    touch(skinDir.filePath(QStringLiteral("fake.bskn")), "[Settings]\r\nAlert=visual\r\n");
    makePage();
    pick(QStringLiteral("fake.bskn"));
    clickSelect();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_TRUE(shown()[0].skinned);
    EXPECT_EQ(shown()[0].type, MessageType::Error);
    EXPECT_EQ(shown()[0].text,
              "\"" + skinDir.filePath("fake.bskn").toStdString() + "\" is not a skin file");
    EXPECT_EQ(skins.current().name, "Derode");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(settings.settings.path())));
}

TEST_F(SkinPage, AFileGoneSinceTheListWasFilledIsReportedAndNotStored) {
    copyShipped(QStringLiteral("Midnight"));
    makePage();
    pick(QStringLiteral("Midnight.bskn"));
    QFile::remove(skinDir.filePath(QStringLiteral("Midnight.bskn")));
    clickSelect();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_FALSE(shown()[0].skinned); // the program's report of an unexpected failure
    EXPECT_EQ(shown()[0].text, "Cannot open the skin file \"" +
                                   skinDir.filePath("Midnight.bskn").toStdString() +
                                   "\": No such file or directory");
    EXPECT_EQ(skins.current().name, "Derode");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(settings.settings.path())));
}

class SkinPageReadOnlySettings : public SkinPage {
protected:
    SkinPageReadOnlySettings()
        : SkinPage(&files) {}
    FakeFileSystem files;
};

TEST_F(SkinPageReadOnlySettings, ASettingsFileThatRefusesTheWriteKeepsTheSkinForThisRun) {
    files.directoryReadOnly = true;
    copyShipped(QStringLiteral("Sandstone"));
    makePage();
    pick(QStringLiteral("Sandstone.bskn"));
    clickSelect();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_FALSE(shown()[0].skinned);
    EXPECT_EQ(shown()[0].text, "Unable to write to " + settings.settings.path());
    EXPECT_EQ(skins.current().name, "Sandstone");
    EXPECT_EQ(files.replaces, 0);
}

} // namespace
} // namespace kelvane::testing
