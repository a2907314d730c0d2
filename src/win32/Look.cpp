#include "Look.h"

#include "Ui.h"

namespace kelvane::win32 {

namespace {

HBITMAP loadPicture(const std::wstring& file) {
    if (file.empty())
        return nullptr;
    return static_cast<HBITMAP>(LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0,
                                           LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

} // namespace

Look::Look() {
    apply(SkinLook{});
}

Look::~Look() {
    release();
}

void Look::release() {
    for (HGDIOBJ object :
         {static_cast<HGDIOBJ>(m_font), static_cast<HGDIOBJ>(m_boldFont),
          static_cast<HGDIOBJ>(m_captionFont), static_cast<HGDIOBJ>(m_windowBrush),
          static_cast<HGDIOBJ>(m_pageBrush), static_cast<HGDIOBJ>(m_alertPanelBrush),
          static_cast<HGDIOBJ>(m_captionPicture), static_cast<HGDIOBJ>(m_borderPicture)}) {
        if (object)
            DeleteObject(object);
    }
}

void Look::apply(const SkinLook& skin) {
    release();
    m_skin = skin;
    const int pixels = pixelsOfPoints(skin.fontPoints);
    m_font = createFont(skin.fontFace.c_str(), pixels);
    m_boldFont = createFont(skin.fontFace.c_str(), pixels, true);
    m_captionFont = createFont(skin.captionFontFace.c_str(), skin.captionFontPixels, true);
    m_windowBrush = CreateSolidBrush(skin.window);
    m_pageBrush = CreateSolidBrush(skin.page);
    m_alertPanelBrush = CreateSolidBrush(skin.alertPanel);
    m_captionPicture = loadPicture(skin.captionPicture);
    m_borderPicture = loadPicture(skin.borderPicture);
}

} // namespace kelvane::win32
