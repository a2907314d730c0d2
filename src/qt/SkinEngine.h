#pragma once

#include "QtSkin.h"
#include "SkinContainer.h"
#include "SkinLoader.h"
#include "SkinLook.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QSet>
#include <QString>
#include <vector>

class QMessageBox;
class QWidget;

namespace kelvane {

// Which of the program's windows a skinned window is: each takes its own font from a skin.
enum class SkinnedWindow { Main, Alert };

// The one current skin of every skinned window: the main window with its frame, pages,
// controls and menus (the tray menu among them), the alert window, and the skinned message
// boxes. The built-in skin "Derode.bskn" is current from the start; loading a skin file makes
// it current at once everywhere. One engine per program: it sets the application's palette.
//
// The skin's palette is the application's, over the desktop's own (roles a skin leaves unset
// keep the desktop's): style sheets stop a window's palette from reaching its controls, the
// application's reaches every widget, menus and boxes among them. A window's own font and
// style sheet stay beneath the skin's, and every skin is laid over them afresh, so changing
// skins never leaves anything of the previous one behind; widgets that had a font of their
// own keep it. The style sheet reaches the windows' menus and boxes through their parents;
// menus take their font from the skin too. The engine gives the application its palette back
// when it goes.
class SkinEngine final : public QObject, public SkinLoader {
    Q_OBJECT

public:
    struct LoadResult {
        SkinFileStatus status = SkinFileStatus::NotASkin;
        QString message; // empty on Ok; else names the file and the reason
    };

    explicit SkinEngine(QObject* parent = nullptr);
    ~SkinEngine() override;

    // Reads the skin file at `path` and, when it is one, makes it current. Otherwise the skin
    // in use stays and `message` says why: it could not be opened (with the system's
    // reason), it ends before its stated length, or it is no skin file.
    LoadResult load(const QString& path);

    // SkinLoader: true when the skin is current now, false for a file that is no skin;
    // throws std::runtime_error (with load()'s message) for one that cannot be opened or is
    // cut short.
    bool loadCompressedSkin(const std::string& path) override;

    // Skins `window` from now on, with the current skin at once; a palette of the window's
    // own gives way to the skin's. A window that goes away is dropped.
    void attachWindow(QWidget* window, SkinnedWindow kind);
    // Gives a skinned message box the current skin, just before it opens.
    void styleMessageBox(QMessageBox& box) const;

    const QtSkin& current() const { return m_current; }
    const QtSkin& builtIn() const { return m_builtIn; }
    // The built-in skin as a skin file describes it: the base every loaded skin is read over.
    const SkinLook& builtInLook() const { return m_builtInLook; }

signals:
    void skinChanged();

private:
    struct Original {
        QPointer<QWidget> widget;
        QFont font;
        QString styleSheet;
        QColor faderText;
    };
    struct Attached {
        Original window;
        SkinnedWindow kind;
        std::vector<Original> parts;   // its menus and text faders
        QSet<const QWidget*> ownFonts; // widgets that had a font of their own when attached
    };

    void applyPalette();
    void applyTo(Attached& attached);
    Original& originalOf(Attached& attached, QWidget* part);

    QPalette m_desktopPalette;
    SkinLook m_builtInLook;
    QtSkin m_builtIn;
    QtSkin m_current;
    std::vector<Attached> m_windows;
};

} // namespace kelvane
