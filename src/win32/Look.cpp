#include "Look.h"

#include "BuiltInSkin.h"
#include "Ui.h"
#include "Win32Wide.h"

#include <algorithm>
#include <cmath>
#include <wincodec.h>

namespace kelvane::win32 {

namespace {

// Frame pictures are strips and buttons; anything larger is no frame picture (and a small
// file that claims a huge picture must not be inflated into one).
constexpr int kLargestPictureWidth = 2048;
constexpr int kLargestPictureHeight = 256;

constexpr COLORREF kProgramFaderText = RGB(0, 0, 128);
constexpr int kProgramFontPoints = 8;

COLORREF colourOf(const SkinColour& colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

COLORREF roleOr(const SkinLook& skin, SkinColourRole role, COLORREF desktop) {
    const auto& colour = skin.palette[static_cast<std::size_t>(role)];
    return colour ? colourOf(*colour) : desktop;
}

// Colours as the Linux toolkit keeps them, each part 0 to 65535 (hue in hundredths of a
// degree, 65535 for none), with its conversions and rounding: the page colour comes out the
// same to the last bit.
struct Rgb16 {
    int red = 0;
    int green = 0;
    int blue = 0;
};

struct Hsv16 {
    int hue = 65535;
    int saturation = 0;
    int value = 0;
};

int eightBit(int part) {
    return (part + 128 - ((part + 128) >> 8)) >> 8; // part / 257, rounded
}

Hsv16 hsvOf(const Rgb16& colour) {
    const float r = colour.red / 65535.0f;
    const float g = colour.green / 65535.0f;
    const float b = colour.blue / 65535.0f;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float delta = max - min;
    Hsv16 hsv;
    hsv.value = static_cast<int>(std::lround(max * 65535));
    if (delta == 0)
        return hsv;
    hsv.saturation = static_cast<int>(std::lround(delta / max * 65535));
    float hue = r == max   ? (g - b) / delta
                : g == max ? 2.0f + (b - r) / delta
                           : 4.0f + (r - g) / delta;
    hue *= 60.0f;
    if (hue < 0)
        hue += 360.0f;
    hsv.hue = static_cast<int>(std::lround(hue * 100.0f));
    return hsv;
}

Rgb16 rgbOf(const Hsv16& colour) {
    if (colour.saturation == 0 || colour.hue == 65535)
        return {colour.value, colour.value, colour.value};
    const float h = colour.hue == 36000 ? 0.0f : colour.hue / 6000.0f;
    const float s = colour.saturation / 65535.0f;
    const float v = colour.value / 65535.0f;
    const int sector = static_cast<int>(h);
    const float f = h - sector;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    float r = v;
    float g = t;
    float b = p;
    switch (sector) {
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    case 5:
        r = v, g = p, b = q;
        break;
    default:
        break;
    }
    const auto part = [](float x) { return static_cast<int>(std::lround(x * 65535)); };
    return {part(r), part(g), part(b)};
}

// The value times factor / 100; past the top the excess comes off the saturation.
Hsv16 lighter(Hsv16 colour, int factor) {
    long value = static_cast<long>(colour.value) * factor / 100;
    if (value > 65535) {
        colour.saturation = static_cast<int>(std::max(0L, colour.saturation - (value - 65535)));
        value = 65535;
    }
    colour.value = static_cast<int>(value);
    return colour;
}

std::vector<HGDIOBJ> objectsOf(std::initializer_list<HGDIOBJ> objects) {
    std::vector<HGDIOBJ> kept;
    for (HGDIOBJ object : objects)
        if (object)
            kept.push_back(object);
    return kept;
}

template <typename T> void release(T*& pointer) {
    if (pointer)
        pointer->Release();
    pointer = nullptr;
}

} // namespace

COLORREF pageColourOf(COLORREF window) {
    const int r = GetRValue(window);
    const int g = GetGValue(window);
    const int b = GetBValue(window);
    const int grey = (r * 11 + g * 16 + b * 5) / 32;
    const Rgb16 button = rgbOf(
        lighter(hsvOf({r * 0x101, g * 0x101, b * 0x101}), 100 + std::max(1, (180 - grey) / 6)));
    // A quarter of the saturation off, in eight-bit parts.
    const Hsv16 full = hsvOf(button);
    Hsv16 paler;
    paler.hue = full.hue == 65535 ? 65535 : full.hue / 100 % 360 * 100;
    paler.saturation = static_cast<int>(eightBit(full.saturation) * 0.75) * 0x101;
    paler.value = eightBit(full.value) * 0x101;
    const Rgb16 page = rgbOf(lighter(paler, 104));
    return RGB(eightBit(page.red), eightBit(page.green), eightBit(page.blue));
}

HFONT createSkinFont(const SkinFont& font) {
    if (!font.isSet())
        return nullptr;
    const int pixels = font.inPixels ? font.size : pixelsOfPoints(font.size);
    // GDI takes a face name of at most LF_FACESIZE - 1 letters.
    std::wstring face = toWide(font.family);
    if (face.size() >= LF_FACESIZE)
        face.resize(LF_FACESIZE - 1);
    return CreateFontW(-pixels, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, face.c_str());
}

HBITMAP decodePng(const std::string& bytes, int maxWidth, int maxHeight) {
    if (bytes.empty() || bytes.size() > 0xFFFFFFFFu)
        return nullptr;
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICBitmapSource* converted = nullptr;
    HBITMAP bitmap = nullptr;
    UINT width = 0;
    UINT height = 0;
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(&factory))) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(
            stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                         static_cast<DWORD>(bytes.size()))) &&
        SUCCEEDED(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, &decoder)) &&
        SUCCEEDED(decoder->Initialize(stream, WICDecodeMetadataCacheOnDemand)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height)) &&
        width > 0 && height > 0 && width <= static_cast<UINT>(maxWidth) &&
        height <= static_cast<UINT>(maxHeight) &&
        SUCCEEDED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame, &converted))) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = static_cast<LONG>(width);
        info.bmiHeader.biHeight = -static_cast<LONG>(height);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const UINT stride = width * 4;
        if (bitmap && FAILED(converted->CopyPixels(nullptr, stride, stride * height,
                                                   static_cast<BYTE*>(bits)))) {
            DeleteObject(bitmap);
            bitmap = nullptr;
        }
    }
    release(converted);
    release(frame);
    release(decoder);
    release(stream);
    release(factory);
    return bitmap;
}

Look::Look() {
    SkinFileContents builtIn = readSkinFile(builtInSkinFile(), SkinLook{});
    // The build checks the built-in skin; should it ever not read, the look it stands for is
    // the program's own defaults.
    m_builtIn = builtIn.status == SkinFileStatus::Ok ? std::move(builtIn.look) : SkinLook{};
    for (std::size_t i = 0; i < kSkinPictureCount; ++i)
        m_builtInPictures[i] =
            decodePng(m_builtIn.pictures[i], kLargestPictureWidth, kLargestPictureHeight);
    apply(m_builtIn);
}

Look::~Look() {
    release(m_current);
    release(m_previous);
    for (HBITMAP picture : m_builtInPictures)
        if (picture)
            DeleteObject(picture);
}

void Look::release(std::vector<HGDIOBJ>& objects) {
    for (HGDIOBJ object : objects)
        DeleteObject(object);
    objects.clear();
}

void Look::apply(const SkinLook& skin) {
    release(m_previous);
    m_previous = std::move(m_current);
    const HFONT oldFont = m_font;
    const HFONT oldBold = m_boldFont;
    const HFONT oldCaption = m_captionFont;
    const HFONT oldAlert = alertFont();

    m_skin = skin;
    m_window = roleOr(skin, SkinColourRole::Window, GetSysColor(COLOR_BTNFACE));
    m_page = pageColourOf(m_window);
    m_text = roleOr(skin, SkinColourRole::WindowText, GetSysColor(COLOR_WINDOWTEXT));
    m_base = roleOr(skin, SkinColourRole::Base, GetSysColor(COLOR_WINDOW));
    m_baseText = roleOr(skin, SkinColourRole::Text, GetSysColor(COLOR_WINDOWTEXT));
    m_faderText = skin.faderText ? colourOf(*skin.faderText) : kProgramFaderText;

    SkinFont controls = skin.windowFont;
    if (!controls.isSet())
        controls = {"MS Sans Serif", kProgramFontPoints, false, false, false};
    SkinFont bold = controls;
    bold.bold = true;
    m_font = createSkinFont(controls);
    m_boldFont = createSkinFont(bold);
    m_captionFont =
        createSkinFont(skin.frame.captionFont.isSet() ? skin.frame.captionFont
                                                      : SkinFont{"Tahoma", 12, true, true, false});
    m_alertFont = createSkinFont(skin.alertFont);
    m_windowBrush = CreateSolidBrush(m_window);
    m_pageBrush = CreateSolidBrush(m_page);
    m_baseBrush = CreateSolidBrush(m_base);
    m_alertPanelBrush = CreateSolidBrush(kAlertPanel);
    std::array<HBITMAP, kSkinPictureCount> decoded{};
    for (std::size_t i = 0; i < kSkinPictureCount; ++i) {
        decoded[i] = decodePng(skin.pictures[i], kLargestPictureWidth, kLargestPictureHeight);
        m_pictures[i] =
            decoded[i] ? decoded[i] : (skin.pictures[i].empty() ? nullptr : m_builtInPictures[i]);
    }
    m_current = objectsOf({m_font, m_boldFont, m_captionFont, m_alertFont, m_windowBrush,
                           m_pageBrush, m_baseBrush, m_alertPanelBrush, decoded[0], decoded[1],
                           decoded[2], decoded[3], decoded[4]});
    m_fontChanges = {{oldFont, m_font},
                     {oldBold, m_boldFont},
                     {oldCaption, m_captionFont},
                     {oldAlert, alertFont()}};
}

void takeNewFonts(HWND top, const Look& look) {
    struct Walk {
        const Look* look;
        static BOOL CALLBACK visit(HWND window, LPARAM data) {
            const auto* walk = reinterpret_cast<const Walk*>(data);
            const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
            for (const auto& [from, to] : walk->look->fontChanges()) {
                if (font && font == from && from != to) {
                    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(to), TRUE);
                    break;
                }
            }
            return TRUE;
        }
    } walk{&look};
    EnumChildWindows(top, &Walk::visit, reinterpret_cast<LPARAM>(&walk));
}

} // namespace kelvane::win32
