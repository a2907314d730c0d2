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

// The content of the page `about`: the picture `Image7`, the menu button "Show"
// (`bsSkinMenuButton1`) with the `AboutMenu` ("Thanks To", "History"), the read-only memos
// `history` and `thanks` in one place, the one scroll bar `bsSkinScrollBar1` of the memo in
// front, and the text fader `TextFader3` at the bottom.
//
// At first both memos are visible and `thanks`, made after `history`, lies on top and has the
// scroll bar. Attaching the bar to a memo sets its range and position to 0, then it follows
// that memo (its range, and its position both ways) from the top.
class AboutPage final : public QWidget {
    Q_OBJECT

public:
    explicit AboutPage(const ImageList& images, QWidget* parent = nullptr);

    QLabel* Image7() const { return m_image7; }
    QToolButton* bsSkinMenuButton1() const { return m_menuButton; }
    QMenu* AboutMenu() const { return m_aboutMenu; }
    QAction* hanksTo1() const { return m_thanksItem; }
    QAction* History1() const { return m_historyItem; }
    QPlainTextEdit* history() const { return m_history; }
    QPlainTextEdit* thanks() const { return m_thanks; }
    QScrollBar* bsSkinScrollBar1() const { return m_scrollBar; }
    TextFader* TextFader3() const { return m_fader; }

    // The memo the scroll bar serves.
    QPlainTextEdit* scrolledMemo() const { return m_scrolled; }

    // "Thanks To": hides `history`, shows `thanks` and gives it the scroll bar.
    void hanksTo1Click();
    // "History": hides `thanks`, shows `history` and gives it the scroll bar.
    void History1Click();

    // The memo texts and the fader's lines.
    static QString historyText();
    static QString thanksText();
    static QStringList faderLines();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPlainTextEdit* makeMemo(const QString& name, const QString& text);
    void attachScrollBar(QPlainTextEdit* memo);

    QLabel* m_image7;
    QToolButton* m_menuButton;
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
