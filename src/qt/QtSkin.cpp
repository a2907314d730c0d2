#include "QtSkin.h"

#include "SkinLook.h"

#include <QBuffer>
#include <QImageReader>

namespace kelvane {

namespace {

constexpr QPalette::ColorRole kRoles[kSkinColourRoleCount] = {QPalette::Window,
                                                              QPalette::WindowText,
                                                              QPalette::Base,
                                                              QPalette::AlternateBase,
                                                              QPalette::ToolTipBase,
                                                              QPalette::ToolTipText,
                                                              QPalette::PlaceholderText,
                                                              QPalette::Text,
                                                              QPalette::Button,
                                                              QPalette::ButtonText,
                                                              QPalette::BrightText,
                                                              QPalette::Light,
                                                              QPalette::Midlight,
                                                              QPalette::Dark,
                                                              QPalette::Mid,
                                                              QPalette::Shadow,
                                                              QPalette::Highlight,
                                                              QPalette::HighlightedText,
                                                              QPalette::Link,
                                                              QPalette::LinkVisited};

std::optional<QFont> fontIfSet(const SkinFont& font) {
    if (!font.isSet())
        return std::nullopt;
    return toQFont(font);
}

// Frame pictures are strips and buttons; anything larger is no frame picture (and a small
// file that claims a huge picture must not be inflated into one).
constexpr QSize kLargestPicture(2048, 256);

QPixmap decoded(const std::string& bytes, const QPixmap& fallback) {
    if (bytes.empty())
        return {};
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kLargestPicture.width() ||
        size.height() > kLargestPicture.height())
        return fallback;
    const QImage image = reader.read();
    if (image.isNull())
        return fallback;
    return QPixmap::fromImage(image);
}

} // namespace

QColor toQColor(const SkinColour& colour) {
    return QColor(colour.red, colour.green, colour.blue, colour.alpha);
}

QFont toQFont(const SkinFont& font) {
    QFont qfont;
    qfont.setFamily(QString::fromStdString(font.family));
    if (font.inPixels)
        qfont.setPixelSize(font.size);
    else
        qfont.setPointSize(font.size);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    return qfont;
}

QtSkin QtSkin::fromLook(const SkinLook& look, const QtSkin* fallback) {
    QtSkin skin;
    skin.name = QString::fromStdString(look.name);
    skin.frame = SkinStyle::fromFrame(look.frame);
    const SkinStyle none;
    const SkinStyle& pictures = fallback ? fallback->frame : none;
    skin.frame.captionPicture =
        decoded(look.picture(SkinPicture::Caption), pictures.captionPicture);
    skin.frame.captionPictureInactive =
        decoded(look.picture(SkinPicture::CaptionInactive), pictures.captionPictureInactive);
    skin.frame.buttonPicture = decoded(look.picture(SkinPicture::Button), pictures.buttonPicture);
    skin.frame.buttonPictureHover =
        decoded(look.picture(SkinPicture::ButtonHover), pictures.buttonPictureHover);
    skin.frame.buttonPicturePressed =
        decoded(look.picture(SkinPicture::ButtonPressed), pictures.buttonPicturePressed);

    // A palette with no role set: each role the skin names is resolved, the others inherit.
    skin.palette = QPalette();
    skin.palette.setResolveMask(0);
    for (std::size_t i = 0; i < kSkinColourRoleCount; ++i) {
        if (const auto& colour = look.palette[i])
            skin.palette.setColor(kRoles[i], toQColor(*colour));
    }
    for (std::size_t i = 0; i < kSkinColourRoleCount; ++i) {
        if (const auto& colour = look.disabledPalette[i])
            skin.palette.setColor(QPalette::Disabled, kRoles[i], toQColor(*colour));
    }
    skin.windowFont = fontIfSet(look.windowFont);
    skin.menuFont = fontIfSet(look.menuFont);
    skin.messageFont = fontIfSet(look.messageFont);
    skin.alertFont = fontIfSet(look.alertFont);
    if (look.faderText)
        skin.faderText = toQColor(*look.faderText);
    skin.styleSheet =
        QString::fromUtf8(look.styleSheet.data(), static_cast<qsizetype>(look.styleSheet.size()));
    return skin;
}

} // namespace kelvane
