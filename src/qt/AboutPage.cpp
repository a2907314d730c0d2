#include "AboutPage.h"

#include "AboutTexts.h"
#include "Emblem.h"
#include "ImageList.h"
#include "Menus.h"
#include "TextFader.h"

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolButton>

namespace kelvane {

namespace {

constexpr QRect kMemoPlace(88, 48, 313, 169);
constexpr int kScrollBarWidth = 16;
constexpr int kFaderWidth = 281;
constexpr int kFaderHeight = 13;

} // namespace

QString AboutPage::historyText() {
    return QString::fromStdString(aboutHistoryText());
}

QString AboutPage::thanksText() {
    return QString::fromStdString(aboutThanksText());
}

QStringList AboutPage::faderLines() {
    QStringList lines;
    for (const std::string& line : aboutFaderLines())
        lines << QString::fromStdString(line);
    return lines;
}

AboutPage::AboutPage(const ImageList& images, QWidget* parent)
    : QWidget(parent)
    , m_emblem(new QLabel(this))
    , m_showButton(new QToolButton(this))
    , m_aboutMenu(new QMenu(this))
    , m_history(
          makeMemo(QStringLiteral("history"), QStringLiteral("Version history"), historyText()))
    , m_thanks(makeMemo(QStringLiteral("thanks"), QStringLiteral("Thanks"), thanksText()))
    , m_scrollBar(new QScrollBar(Qt::Vertical, this))
    , m_fader(new TextFader(this)) {
    setObjectName(QStringLiteral("aboutContent"));

    m_emblem->setObjectName(QStringLiteral("Image7"));
    m_emblem->setGeometry(8, 8, 33, 33);
    m_emblem->setPixmap(emblemPixmap(33));
    m_emblem->setAccessibleName(QStringLiteral("Kelvane PRO"));

    m_aboutMenu->setObjectName(QStringLiteral("AboutMenu"));
    QAction* items[2] = {};
    for (std::size_t i = 0; i < aboutMenuItems().size(); ++i) {
        const PlainMenuItem& item = aboutMenuItems()[i];
        items[i] =
            m_aboutMenu->addAction(images.icon(item.picture), QString::fromLatin1(item.caption));
        items[i]->setObjectName(QString::fromLatin1(item.name));
    }
    m_thanksItem = items[0];
    m_historyItem = items[1];
    connect(m_thanksItem, &QAction::triggered, this, &AboutPage::showThanks);
    connect(m_historyItem, &QAction::triggered, this, &AboutPage::showHistory);

    m_showButton->setObjectName(QStringLiteral("bsSkinMenuButton1"));
    m_showButton->setText(QStringLiteral("Show"));
    m_showButton->setAccessibleName(QStringLiteral("Show"));
    m_showButton->setMenu(m_aboutMenu);
    m_showButton->setPopupMode(QToolButton::InstantPopup);
    m_showButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_showButton->setCursor(Qt::PointingHandCursor);
    m_showButton->setGeometry(kMemoPlace.x(), 14, 81, 25);

    m_scrollBar->setObjectName(QStringLiteral("bsSkinScrollBar1"));
    m_scrollBar->setAccessibleName(QStringLiteral("Scroll the text"));
    m_scrollBar->setGeometry(kMemoPlace.right() + 1, kMemoPlace.y(), kScrollBarWidth,
                             kMemoPlace.height());

    m_fader->setObjectName(QStringLiteral("TextFader3"));
    m_fader->setLines(faderLines());
    m_fader->setActive(true);

    // The thanks were made last, so they lie on top and take the bar.
    m_thanks->raise();
    attachScrollBar(m_thanks);
}

QPlainTextEdit* AboutPage::makeMemo(const QString& name, const QString& accessibleName,
                                    const QString& text) {
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(name);
    memo->setAccessibleName(accessibleName);
    memo->setReadOnly(true);
    memo->setPlainText(text);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(8);
    memo->setFont(arial);
    memo->setGeometry(kMemoPlace);
    // The page's one scroll bar stands in for the memo's own.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return memo;
}

void AboutPage::showThanks() {
    m_history->hide();
    m_thanks->show();
    attachScrollBar(m_thanks);
}

void AboutPage::showHistory() {
    m_thanks->hide();
    m_history->show();
    attachScrollBar(m_history);
}

void AboutPage::attachScrollBar(QPlainTextEdit* memo) {
    disconnect(m_fromMemoRange);
    disconnect(m_fromMemoValue);
    disconnect(m_toMemo);
    m_scrolled = memo;
    m_scrollBar->setRange(0, 0);
    m_scrollBar->setValue(0);

    // The memo keeps its own (hidden) bar up to date; ours mirrors it.
    QScrollBar* inner = memo->verticalScrollBar();
    inner->setValue(0);
    m_scrollBar->setRange(inner->minimum(), inner->maximum());
    m_scrollBar->setPageStep(inner->pageStep());
    m_scrollBar->setSingleStep(inner->singleStep());
    m_fromMemoRange = connect(inner, &QScrollBar::rangeChanged, m_scrollBar, [this, inner] {
        m_scrollBar->setRange(inner->minimum(), inner->maximum());
        m_scrollBar->setPageStep(inner->pageStep());
    });
    m_fromMemoValue = connect(inner, &QScrollBar::valueChanged, m_scrollBar, &QScrollBar::setValue);
    m_toMemo = connect(m_scrollBar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
}

void AboutPage::resizeEvent(QResizeEvent* event) {
    // Centred under the memos and their bar, on the page's last lines.
    const int left = kMemoPlace.x() + (kMemoPlace.width() + kScrollBarWidth - kFaderWidth) / 2;
    m_fader->setGeometry(left, height() - kFaderHeight - 1, kFaderWidth, kFaderHeight);
    QWidget::resizeEvent(event);
}

} // namespace kelvane
