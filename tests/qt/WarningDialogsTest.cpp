#include "QtFileDialog.h"
#include "QtMessageBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;

// Runs `inside` with the modal widget of type W once it is open.
template <typename W> void whenModalOpens(std::function<void(W&)> inside) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, inside] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            inside(*w);
        }
    });
    poll->start(0);
}

struct BoxCase {
    const char* name;
    MessageType type;
    const char* caption;
    QMessageBox::Icon icon;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

struct SeenBox {
    QString caption, text, objectName;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool okOnly = false;
    bool modal = false;
    QWidget* parent = nullptr;
};

class MessageBoxes : public ::testing::TestWithParam<BoxCase> {
protected:
    SeenBox open(const std::function<void()>& call) {
        SeenBox seen;
        whenModalOpens<QMessageBox>([&seen](QMessageBox& box) {
            seen.caption = box.windowTitle();
            seen.text = box.text();
            seen.objectName = box.objectName();
            seen.icon = box.icon();
            seen.buttons = static_cast<int>(box.buttons().size());
            seen.okOnly = box.standardButtons() == QMessageBox::Ok;
            seen.modal = box.isModal();
            seen.parent = box.parentWidget();
            box.button(QMessageBox::Ok)->click();
        });
        call();
        return seen;
    }

    QWidget mainWindow;
    int skinned = 0;
    QtMessageBoxes boxes{[this] { return &mainWindow; }};
};

TEST_P(MessageBoxes, AreModalWithOneOkAndTheCaptionAndIconOfTheirType) {
    boxes.setSkin([this](QMessageBox&) { ++skinned; });
    const SeenBox d = open([&] { boxes.skinnedMessage("This <b>is</b> a test", GetParam().type); });
    EXPECT_EQ(skinned, 1);
    const SeenBox plain = open([&] { boxes.plainMessage("Plain", GetParam().type); });
    EXPECT_EQ(skinned, 1);
    for (const SeenBox& seen : {d, plain}) {
        EXPECT_EQ(seen.caption, GetParam().caption);
        EXPECT_EQ(seen.icon, GetParam().icon);
        EXPECT_EQ(seen.buttons, 1);
        EXPECT_TRUE(seen.okOnly);
        EXPECT_TRUE(seen.modal);
        EXPECT_EQ(seen.parent, &mainWindow);
    }
    EXPECT_EQ(d.text, "This <b>is</b> a test");
    EXPECT_EQ(d.objectName, "MessageD");
    EXPECT_EQ(plain.text, "Plain");
}

INSTANTIATE_TEST_SUITE_P(
    Types, MessageBoxes,
    ::testing::Values(BoxCase{"Warning", MessageType::Warning, "Warning", QMessageBox::Warning},
                      BoxCase{"Error", MessageType::Error, "Error", QMessageBox::Critical},
                      BoxCase{"Information", MessageType::Information, "Information",
                              QMessageBox::Information},
                      BoxCase{"Confirm", MessageType::Confirm, "Confirm", QMessageBox::Question}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(MessageBoxTimers, FireBehindAnOpenBox) {
    QtMessageBoxes boxes{[] { return nullptr; }};
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (ticks == 3) {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Ok)->click();
        }
    });
    timer.start(0);
    boxes.skinnedMessage("box", MessageType::Information);
    EXPECT_GE(ticks, 3);
}

TEST(FileDialogFilters, BecomeQtNameFiltersThatMatchAsOnWindows) {
    EXPECT_THAT(QtFileDialog::nameFilters("WAV Files (*.wav)|*.wav|All files (*.*)|*.*"),
                ElementsAre("WAV Files (*.wav) (*.wav)", "All files (*.*) (*)"));
    EXPECT_THAT(QtFileDialog::nameFilters("Sounds|*.wav;*.aiff|Dangling"),
                ElementsAre("Sounds (*.wav *.aiff)"));
    EXPECT_TRUE(QtFileDialog::nameFilters("").isEmpty());
}

class FileDialog : public ::testing::Test {
protected:
    FileDialog() {
        QFile file(dir.filePath("alarm.WAV"));
        file.open(QIODevice::WriteOnly);
    }

    QTemporaryDir dir;
    QWidget mainWindow;
    QtFileDialog dialogs{[this] { return &mainWindow; }};
};

TEST_F(FileDialog, OpensNonNativeWithTheTitleAndFirstFilterAndGivesTheFullName) {
    QString title;
    QStringList shownFilters;
    QString current;
    bool nonNative = false;
    QWidget* parent = nullptr;
    whenModalOpens<QFileDialog>([&](QFileDialog& d) {
        title = d.windowTitle();
        nonNative = d.testOption(QFileDialog::DontUseNativeDialog);
        parent = d.parentWidget();
        if (auto* types = d.findChild<QComboBox*>("fileTypeCombo")) {
            for (int i = 0; i < types->count(); ++i)
                shownFilters << types->itemText(i);
            current = types->currentText();
        }
        d.setDirectory(dir.path());
        d.selectFile("alarm.WAV");
        static_cast<QDialog&>(d).accept(); // QFileDialog's own accept is protected
    });
    const auto chosen =
        dialogs.openFile("Open file", "WAV Files (*.wav)|*.wav|All files (*.*)|*.*", 1);
    EXPECT_EQ(title, "Open file");
    EXPECT_TRUE(nonNative);
    EXPECT_EQ(parent, &mainWindow);
    EXPECT_THAT(shownFilters, ElementsAre("WAV Files (*.wav)", "All files (*.*)"));
    EXPECT_EQ(current, "WAV Files (*.wav)");
    EXPECT_EQ(chosen, QDir(dir.path()).absoluteFilePath("alarm.WAV").toStdString());
}

TEST_F(FileDialog, CancelGivesNothing) {
    whenModalOpens<QFileDialog>([](QFileDialog& d) { d.reject(); });
    EXPECT_EQ(dialogs.openFile("Open file", "WAV Files (*.wav)|*.wav", 1), std::nullopt);
}

} // namespace
} // namespace kelvane::testing
