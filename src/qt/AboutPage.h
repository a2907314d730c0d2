#pragma once

#include <QMetaObject>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QScrollBar;
class QToolButton;

namespace kelvane {

class ImageList;
class TextFader;

// The content of the page "About": the emblem, the menu button "Show" with its menu ("Thanks
// To", "History"), the read-only memos of the version history and the thanks in one place, the
// one scroll bar of the memo in front, and the text fader at the bottom.
//
// At first both memos are visible and the thanks, made after the history, lie on top and have
// the scroll bar. Attaching the bar to a memo sets its range and position to 0, then it follows
// that memo (its range, and its position both ways) from the top.
class AboutPage final : public QWidget {
    Q_OBJECT

public:
    explicit AboutPage(const ImageList& images, QWidget* parent = nullptr);

    QLabel* emblem() const { return m_emblem; }
    QToolButton* showButton() const { return m_showButton; }
    QMenu* aboutMenu() const { return m_aboutMenu; }
    QAction* thanksItem() const { return m_thanksItem; }
    QAction* historyItem() const { return m_historyItem; }
    QPlainTextEdit* historyMemo() const { return m_history; }
    QPlainTextEdit* thanksMemo() const { return m_thanks; }
    QScrollBar* scrollBar() const { return m_scrollBar; }
    TextFader* fader() const { return m_fader; }

    // The memo the scroll bar serves.
    QPlainTextEdit* scrolledMemo() const { return m_scrolled; }

    // "Thanks To": hides the history, shows the thanks and gives them the scroll bar.
    void showThanks();
    // "History": hides the thanks, shows the history and gives it the scroll bar.
    void showHistory();

    // The memo texts and the fader's lines.
    static QString historyText();
    static QString thanksText();
    static QStringList faderLines();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPlainTextEdit* makeMemo(const QString& name, const QString& accessibleName,
                             const QString& text);
    void attachScrollBar(QPlainTextEdit* memo);

    QLabel* m_emblem;
    QToolButton* m_showButton;
    QMenu* m_aboutMenu;
    QAction* m_thanksItem;
    QAction* m_historyItem;
    QPlainTextEdit* m_history;
    QPlainTextEdit* m_thanks;
    QScrollBar* m_scrollBar;
    TextFader* m_fader;
    QPlainTextEdit* m_scrolled = nullptr;
    QMetaObject::Connection m_fromMemoRange;
    QMetaObject::Connection m_fromMemoValue;
    QMetaObject::Connection m_toMemo;
};

} // namespace kelvane
