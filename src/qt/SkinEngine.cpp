#include "SkinEngine.h"

#include "BuiltInSkin.h"
#include "SkinnedFrame.h"
#include "TextFader.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <algorithm>
#include <stdexcept>

namespace kelvane {

namespace {

QString joined(const QString& own, const QString& skin) {
    if (own.isEmpty())
        return skin;
    if (skin.isEmpty())
        return own;
    // The skin's rules come last, so they win over the window's own at equal specificity.
    return own + QLatin1Char('\n') + skin;
}

} // namespace

SkinEngine::SkinEngine(QObject* parent)
    : QObject(parent)
    , m_desktopPalette(QApplication::palette()) {
    SkinFileContents builtIn = readSkinFile(builtInSkinFile(), SkinLook{});
    // The build checks the built-in skin; should it ever not read, the look it stands for is
    // the program's own defaults.
    m_builtInLook = builtIn.status == SkinFileStatus::Ok ? std::move(builtIn.look) : SkinLook{};
    m_builtIn = QtSkin::fromLook(m_builtInLook, nullptr);
    m_current = m_builtIn;
    applyPalette();
}

SkinEngine::~SkinEngine() {
    QApplication::setPalette(m_desktopPalette);
}

void SkinEngine::applyPalette() {
    QApplication::setPalette(m_current.palette.resolve(m_desktopPalette));
}

SkinEngine::LoadResult SkinEngine::load(const QString& path) {
    LoadResult result;
    QByteArray bytes;
    {
        // A FIFO or a device would block the open or never end: only regular files are read.
        const QFileInfo info(path);
        QFile file(path);
        QString reason;
        if (info.exists() && !info.isFile())
            reason = info.isDir() ? QStringLiteral("It is a folder")
                                  : QStringLiteral("It is not a regular file");
        else if (!file.open(QIODevice::ReadOnly))
            reason = file.errorString();
        else {
            bytes = file.read(qMin<qint64>(file.size(), qint64(SkinContainer::kReadLimit)));
            if (file.error() != QFileDevice::NoError)
                reason = file.errorString();
        }
        if (!reason.isEmpty()) {
            result.status = SkinFileStatus::CannotOpen;
            result.message = QString::fromStdString(skinLoadMessage(
                SkinFileStatus::CannotOpen, path.toStdString(), reason.toStdString()));
            return result;
        }
    }

    const SkinFileContents contents = readSkinFile(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), m_builtInLook);
    result.status = contents.status;
    switch (contents.status) {
    case SkinFileStatus::Ok:
        m_current = QtSkin::fromLook(contents.look, &m_builtIn);
        applyPalette();
        for (Attached& window : m_windows)
            applyTo(window);
        emit skinChanged();
        break;
    case SkinFileStatus::ShorterThanLength:
    case SkinFileStatus::NotASkin:
        result.message =
            QString::fromStdString(skinLoadMessage(contents.status, path.toStdString()));
        break;
    case SkinFileStatus::CannotOpen: // the bytes are read by now; unpack() never says so
        break;
    }
    return result;
}

bool SkinEngine::loadCompressedSkin(const std::string& path) {
    const LoadResult result = load(QString::fromStdString(path));
    if (result.status == SkinFileStatus::CannotOpen ||
        result.status == SkinFileStatus::ShorterThanLength)
        throw std::runtime_error(result.message.toStdString());
    return result.status == SkinFileStatus::Ok;
}

void SkinEngine::attachWindow(QWidget* window, SkinnedWindow kind) {
    window->setPalette(QPalette());
    Attached attached;
    attached.window = {window, window->font(), window->styleSheet(), {}};
    attached.kind = kind;
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        if (child->testAttribute(Qt::WA_SetFont))
            attached.ownFonts.insert(child);
    }
    m_windows.push_back(std::move(attached));
    applyTo(m_windows.back());
    connect(window, &QObject::destroyed, this, [this, window] {
        m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(),
                                       [window](const Attached& a) {
                                           return a.window.widget.isNull() ||
                                                  a.window.widget == window;
                                       }),
                        m_windows.end());
    });
}

SkinEngine::Original& SkinEngine::originalOf(Attached& attached, QWidget* part) {
    for (Original& original : attached.parts) {
        if (original.widget == part)
            return original;
    }
    Original original{part, part->font(), part->styleSheet(), {}};
    if (auto* fader = qobject_cast<TextFader*>(part))
        original.faderText = fader->textColor();
    attached.parts.push_back(original);
    return attached.parts.back();
}

void SkinEngine::applyTo(Attached& attached) {
    QWidget* window = attached.window.widget;
    if (!window)
        return;
    const Original& own = attached.window;
    const std::optional<QFont>& font =
        attached.kind == SkinnedWindow::Main ? m_current.windowFont : m_current.alertFont;
    const QFont windowFont = font ? font->resolve(own.font) : own.font;
    window->setFont(windowFont);
    // Under a style sheet Qt passes fonts on to the widgets inside only when it polishes
    // them, and keeps what they got then: a later font would not reach them. So each widget
    // is given the window's font itself, but for those that came with a font of their own.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (!child->isWindow() && !attached.ownFonts.contains(child))
            child->setFont(windowFont);
    }
    window->setStyleSheet(joined(own.styleSheet, m_current.styleSheet));
    if (auto* frame = window->findChild<SkinnedFrame*>())
        frame->setSkinStyle(m_current.frame);

    // Menus are windows of their own, so the window's font does not reach them (the palette
    // and the style sheet do).
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        const Original& original = originalOf(attached, menu);
        menu->setFont(m_current.menuFont ? m_current.menuFont->resolve(original.font)
                                         : original.font);
    }
    for (TextFader* fader : window->findChildren<TextFader*>()) {
        const Original& original = originalOf(attached, fader);
        fader->setTextColor(m_current.faderText.value_or(original.faderText));
    }
}

void SkinEngine::styleMessageBox(QMessageBox& box) const {
    if (m_current.messageFont)
        box.setFont(m_current.messageFont->resolve(box.font()));
    // A box with a parent takes the style sheet from it.
    if (!box.parentWidget())
        box.setStyleSheet(m_current.styleSheet);
}

} // namespace kelvane
