#include "FontsSettingsPage.h"

#include "ColorListBox.h"
#include "ColorNames.h"
#include "EffectLabel.h"
#include "FontSettings.h"
#include "SettingsFile.h"
#include "SpinEdit.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvane {

namespace {

constexpr ColorValue clBlack = rgbColor(0, 0, 0);

template <typename W> W* named(W* widget, const char* name, const QString& accessibleName) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(accessibleName);
    return widget;
}

QPushButton* button(const char* name, const QString& text, QWidget* parent) {
    auto* b = named(new QPushButton(text, parent), name, text);
    b->setAutoDefault(false);
    return b;
}

// MS Sans Serif 24 px bold, or the nearest sans serif the desktop has.
QFont exampleFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Tahoma"), QStringLiteral("Verdana")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(24);
    font.setBold(true);
    return font;
}

} // namespace

FontsSettingsPage::FontsSettingsPage(FontSettings& model, SettingsFile& settings, QWidget* parent)
    : QWidget(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("fonts"));
    const QString title = QStringLiteral("Select font Colours");
    auto* group = new QGroupBox(title, this);
    group->setAccessibleName(title);

    const auto colorList = [group](const char* name, const QString& caption, int index) {
        auto* list = named(new ColorListBox(group), name, caption);
        list->setCurrentIndex(index);
        return list;
    };
    m_fontColor = colorList("colorcombo", QStringLiteral("Font colour"), model.fontColorIndex());
    m_nearColor = colorList("font_near_col", QStringLiteral("Near Colour"), model.nearColorIndex());
    m_farColor = colorList("font_far_col", QStringLiteral("Far Colour"), model.farColorIndex());

    m_effect = named(new QComboBox(group), "font_effect", QStringLiteral("Effect type"));
    for (const char* entry : FontSettings::kEffectEntries)
        m_effect->addItem(QString::fromLatin1(entry));
    // The list shows its text with no entry selected until the user picks one.
    m_effect->setPlaceholderText(QString::fromStdString(model.effectText()));
    m_effect->setCurrentIndex(-1);
    showEffectTextAsText();

    m_depth =
        named(new SpinEdit(model.depth(), true, group), "font_depth", QStringLiteral("Depth"));
    m_depth->setMinimumWidth(52);

    m_example = named(new EffectLabel(QStringLiteral("EXAMPLE"), group), "example",
                      QStringLiteral("EXAMPLE"));
    m_example->setFont(exampleFont());
    m_example->setDarkColor(clBlack);
    FontSettings::showExampleDesignLook(*m_example);
    m_example->setMinimumHeight(40);

    m_loadDefaults = button("load_def_fonts", QStringLiteral("Load default settings"), this);
    m_save = button("save_font", QStringLiteral("Save font settings"), this);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    const auto caption = [group](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, group);
        label->setBuddy(buddy);
        return label;
    };
    grid->addWidget(caption(QStringLiteral("Font colour"), m_fontColor), 0, 0);
    grid->addWidget(m_fontColor, 0, 1);
    grid->addWidget(caption(QStringLiteral("Near Colour"), m_nearColor), 1, 0);
    grid->addWidget(m_nearColor, 1, 1);
    grid->addWidget(caption(QStringLiteral("Far Colour"), m_farColor), 2, 0);
    grid->addWidget(m_farColor, 2, 1);
    grid->addWidget(caption(QStringLiteral("Effect type"), m_effect), 0, 3);
    grid->addWidget(m_effect, 0, 4);
    grid->addWidget(caption(QStringLiteral("Depth"), m_depth), 1, 3);
    grid->addWidget(m_depth, 1, 4, Qt::AlignLeft);
    grid->addWidget(m_example, 2, 3, 1, 2);
    grid->setColumnMinimumWidth(2, 12);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    auto* inside = new QVBoxLayout(group);
    inside->setContentsMargins(8, 4, 8, 4);
    inside->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_loadDefaults);
    buttons->addStretch();
    buttons->addWidget(m_save);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(4);
    page->addWidget(group);
    page->addLayout(buttons);
    page->addStretch();

    m_model.setPreview(m_example);
    connect(m_fontColor, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_model.selectFontColor(index); });
    connect(m_nearColor, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_model.selectNearColor(index); });
    connect(m_farColor, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_model.selectFarColor(index); });
    connect(m_effect, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_model.selectEffect(index); });
    connect(m_loadDefaults, &QPushButton::clicked, this,
            [&settings] { settings.loadDefaultFonts(); });
    connect(m_save, &QPushButton::clicked, this,
            [this, &settings] { settings.saveFontSettings(m_model.choice()); });
}

FontsSettingsPage::~FontsSettingsPage() {
    m_model.setPreview(nullptr);
}

void FontsSettingsPage::showEffectTextAsText() {
    // Qt draws a list's text with no entry selected as a greyed hint; here it is the list's
    // real text and must not look disabled.
    QPalette shown = m_effect->palette();
    shown.setColor(QPalette::PlaceholderText, palette().color(QPalette::ButtonText));
    m_effect->setPalette(shown);
}

void FontsSettingsPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        showEffectTextAsText();
}

} // namespace kelvane
