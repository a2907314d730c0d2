#include "MainWindow.h"

#include "EffectLabel.h"
#include "GeneralSettings.h"
#include "MainTimerPage.h"
#include "MessageBoxPort.h"
#include "PageControl.h"
#include "ShutDownSettingsPage.h"
#include "SkinnedFrame.h"
#include "TrayIcon.h"
#include "WindowShell.h"
#include "WindowSystem.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QMenu>
#include <QVBoxLayout>
#include <vector>

namespace kelvane {

namespace {

const QColor clSkyBlue(166, 202, 240);

// MS Sans Serif 8 pt where the desktop has it, else the closest sans serif at 8 pt.
QFont msSansSerif8() {
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Verdana"}) {
        if (families.contains(QString::fromLatin1(name)))
            return QFont(QString::fromLatin1(name), 8);
    }
    QFont font(QStringLiteral("Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QAction* addItem(QMenu* menu, const char* name, const char* caption, const ImageList& images,
                 int picture) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    if (picture >= 0)
        action->setIcon(images.icon(picture));
    return action;
}

QMenu* addSubmenu(QMenu* menu, const char* name, const char* caption, const ImageList& images,
                  int picture) {
    QMenu* submenu = menu->addMenu(QString::fromLatin1(caption));
    submenu->setObjectName(QString::fromLatin1(name));
    submenu->menuAction()->setObjectName(QString::fromLatin1(name));
    if (picture >= 0)
        submenu->setIcon(images.icon(picture));
    return submenu;
}

} // namespace

MainWindow::MainWindow(const Parts& parts, QWidget* parent)
    : QWidget(parent)
    , m_scheduler(parts.scheduler)
    , m_general(parts.general)
    , m_messages(parts.messages)
    , m_tickCount(parts.tickCount)
    , m_commands(parts.scheduler, parts.messages, parts.tickCount, *this) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QString::fromLatin1(kDesignCaption));
    setFont(msSansSerif8());
    QPalette sky = palette();
    sky.setColor(QPalette::Window, clSkyBlue);
    setPalette(sky);
    setAutoFillBackground(true);

    // The page tree: the window's page control, and the two that lie on pages of it.
    for (const PageControlRow& control : pageControlRows()) {
        QWidget* holder = control.holder ? page(*control.holder) : this;
        auto* pages = new PageControl(QString::fromLatin1(control.name), holder);
        if (control.holder)
            holder->layout()->addWidget(pages);
        m_controls[static_cast<std::size_t>(control.id)] = pages;
        for (const Page each : pagesOf(control.id)) {
            const PageRow& row = pageRow(each);
            QWidget* sheet = nullptr;
            if (each == Page::Main)
                sheet = m_mainPage = new MainTimerPage(m_scheduler, m_images, pages);
            else if (each == Page::ShutSettings)
                sheet = m_shutDownSettings = new ShutDownSettingsPage(m_scheduler, pages);
            else
                sheet = placeholderPage(QString::fromLatin1(row.name));
            m_pageWidgets[static_cast<std::size_t>(each)] = sheet;
            pages->addPage(sheet, QString::fromLatin1(row.caption));
        }
        // A page is entered when it comes to the front all the way out to the window.
        connect(pages, &QTabWidget::currentChanged, this, [this, id = control.id](int index) {
            if (index < 0)
                return;
            for (const Page entered :
                 m_fronts.pageShown(pagesOf(id)[static_cast<std::size_t>(index)]))
                emit pageEntered(entered);
        });
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pages());
    setFixedSize(480, 264);

    m_effectLabels.addLabel(m_mainPage->actionLabel());
    m_effectLabels.addLabel(m_mainPage->countdownLabel());

    m_tray = new TrayIcon(m_images, this);
    m_tray->setObjectName(QStringLiteral("CoolTrayIcon1"));
    buildTrayMenu();
    m_tray->setPopupMenu(m_trayMenu);

    m_frame = new SkinnedFrame(this);
    m_frame->setObjectName(QStringLiteral("bsBusinessSkinForm1"));
    m_shell = new WindowShell(*this, *m_tray, this);
    m_shell->attachFrame(*m_frame);
    connect(m_frame, &SkinnedFrame::resized, this, &MainWindow::windowResized);
    // The icon shows again after a restore from the tray.
    connect(m_shell, &WindowShell::restoredFromTrayRaised, this,
            [this] { m_tray->setIconVisible(true); });
    connect(m_frame->closeAction(), &QAction::triggered, this, &MainWindow::close);
    // The skinned frame takes the tray icon: MinimizeToTray starts clear.
    m_shell->state().windowLoaded();
    m_general.setMinimizeToTrayHook([this](bool set) { m_shell->state().settingsLoaded(set); });

    m_scheduler.setView(this);
}

MainWindow::~MainWindow() {
    m_general.setMinimizeToTrayHook(nullptr);
    m_scheduler.setView(nullptr);
}

QWidget* MainWindow::placeholderPage(const QString& name) {
    auto* frame = new QFrame(this);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    return frame;
}

QWidget* MainWindow::page(const QString& name) const {
    if (objectName() == name)
        return const_cast<MainWindow*>(this);
    return findChild<QWidget*>(name);
}

void MainWindow::installPage(Page which, QWidget* content) {
    QWidget* target = page(which);
    if (!target || !target->layout())
        return;
    content->setParent(target);
    target->layout()->addWidget(content);
    if (auto* frame = qobject_cast<QFrame*>(target))
        frame->setFrameShape(QFrame::NoFrame);
}

void MainWindow::buildTrayMenu() {
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("PopupMenu1"));
    // The menu each depth's items go into: a submenu opens the next depth.
    std::vector<QMenu*> menus{m_trayMenu};
    for (const MenuItem& item : trayMenuItems()) {
        menus.resize(static_cast<std::size_t>(item.depth) + 1);
        QMenu* into = menus.back();
        if (item.command == MenuCommand::None) {
            menus.push_back(addSubmenu(into, item.name, item.caption, m_images, item.picture));
            continue;
        }
        QAction* action = addItem(into, item.name, item.caption, m_images, item.picture);
        connect(action, &QAction::triggered, this,
                [this, command = item.command] { m_commands.run(command); });
        if (item.shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
            // It also acts while the window has the focus and the menu is closed.
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
        }
    }
}

void MainWindow::showTrayIcon() {
    m_tray->setIconIndex(12);
    m_tray->setIconVisible(true);
    m_shell->state().windowCreated();
}

ShellWindowState& MainWindow::windowState() {
    return m_shell->state();
}

void MainWindow::showPage(Page which) {
    for (const Page each : PageFronts::wayOut(which))
        m_controls[static_cast<std::size_t>(pageRow(each).control)]->setCurrentWidget(page(each));
}

void MainWindow::bringForward(const std::string& activationToken) {
    if (m_shell->isClosing())
        return;
    // Qt's Wayland window takes the token from there when it asks to be activated (and
    // clears it); a compositor activates a window only with a token it handed out.
    if (!activationToken.empty())
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(activationToken));
    restoreWindow();
}

void MainWindow::restoreWindow() {
    m_shell->state().restore();
}
void MainWindow::sendToTray() {
    m_shell->state().sendToTray();
}
void MainWindow::exitProgram() {
    close();
}

void MainWindow::windowResized() {
    m_shell->state().formResize(m_general.trayWhenMinimized());
}

void MainWindow::showCountdown(const std::string& text) {
    m_mainPage->showCountdown(text);
}

void MainWindow::showActionCaption(const std::string& text) {
    m_mainPage->showActionCaption(text);
}

void MainWindow::showTimeGroupCaption(const std::string& text) {
    m_shutDownSettings->showTimeGroupCaption(text);
}

void MainWindow::showTrayHint(const std::string& text) {
    m_tray->setHint(QString::fromStdString(text));
}

void MainWindow::showApplicationTitle(const std::string& text) {
    // The taskbar entry's own text where the window system keeps one (the icon name).
    setWindowIconText(QString::fromStdString(text));
    emit applicationTitleChanged(applicationTitle());
}

void MainWindow::showWindowCaption(const std::string& text) {
    m_frame->setCaption(QString::fromStdString(text));
}

void MainWindow::showCheckedAction(PowerAction action) {
    m_shutDownSettings->showCheckedAction(action);
}

void MainWindow::showMainPageIfSettingsShowing() {
    if (m_fronts.inFront(PageControlId::Window) == Page::ShutDownSettings)
        showPage(Page::Main);
}

void MainWindow::closeMainWindow() {
    close();
}

WindowRect MainWindow::normalRect() const {
    const QRect rect = isMinimized() ? normalGeometry() : frameGeometry();
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

void MainWindow::setBounds(const WindowRect& bounds) {
    // The window keeps its fixed size; the stored rectangle places it (move() places the
    // frame).
    move(bounds.left, bounds.top);
}

bool MainWindow::knowsPlace() const {
    return !WindowSystem::isWayland();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_shell->isClosing() && m_onClose) {
        // A failure here (the login entry cannot be written) is reported; the program
        // still ends, as the user asked.
        try {
            m_onClose();
        } catch (const std::exception& error) {
            m_messages.plainMessage(error.what(), MessageType::Error);
        }
    }
    if (!m_shell->closeRequested()) {
        event->ignore(); // the window grows out of its centre first, then closes itself
        return;
    }
    event->accept();
    // The program is ending; its icon must not offer commands meanwhile.
    m_tray->setIconVisible(false);
    if (m_onEnd)
        m_onEnd();
    else
        QCoreApplication::quit();
}

} // namespace kelvane
