// The skins on Windows: the files the build packs, read over the built-in skin, and the
// windows drawn in them, on the headless desktop's display under Wine.

#include "FrontEndRig.h"
#include "Look.h"
#include "SkinEngine.h"
#include "Win32Wide.h"

#include <cstring>
#include <gmock/gmock.h>
#include <stdexcept>

namespace kelvane::testing {
namespace {

using ::testing::StartsWith;

// The premultiplied pixel (x, y) of a 32-bit top-down bitmap.
std::uint32_t pixelOf(HBITMAP picture, int x, int y) {
    DIBSECTION section{};
    if (GetObjectW(picture, sizeof section, &section) != sizeof section)
        return 0;
    const auto* rows = static_cast<const unsigned char*>(section.dsBm.bmBits);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, rows + y * section.dsBm.bmWidthBytes + x * 4, 4);
    return pixel;
}

SIZE sizeOf(HBITMAP picture) {
    BITMAP info{};
    GetObjectW(picture, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

std::wstring faceOf(HFONT font) {
    LOGFONTW logical{};
    GetObjectW(font, sizeof logical, &logical);
    return logical.lfFaceName;
}

TEST(Skins, TheBuiltInSkinIsTheLookFromTheStart) {
    const win32::Look look;
    EXPECT_EQ(look.skin().name, "Derode");
    EXPECT_EQ(look.window(), RGB(166, 202, 240)) << "clSkyBlue";
    EXPECT_EQ(look.faderText(), RGB(0, 0, 128));
    EXPECT_EQ(look.frame().captionHeight, 22);
    EXPECT_EQ(look.picture(SkinPicture::Caption), nullptr);
    EXPECT_EQ(faceOf(look.font()), L"MS Sans Serif") << "the program's own, Derode sets none";
}

TEST(Skins, PagesAreAsMuchLighterThanTheirWindowAsOnLinux) {
    // Read off the Linux program's pages in each skin.
    EXPECT_EQ(win32::pageColourOf(RGB(166, 202, 240)), RGB(193, 223, 252)); // Derode
    EXPECT_EQ(win32::pageColourOf(RGB(30, 35, 43)), RGB(43, 48, 55));       // Midnight
    EXPECT_EQ(win32::pageColourOf(RGB(243, 230, 207)), RGB(255, 245, 227)); // Sandstone
}

TEST(Skins, AFileBecomesTheLookWithItsColoursFontsAndPictures) {
    win32::Look look;
    int changes = 0;
    win32::SkinEngine skins(look, [&] { ++changes; });
    const auto midnight = skins.load(packedSkin("Midnight.bskn"));
    ASSERT_EQ(midnight.status, SkinFileStatus::Ok) << midnight.message;
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(look.skin().name, "Midnight");
    EXPECT_EQ(look.window(), RGB(0x1e, 0x23, 0x2b));
    EXPECT_EQ(look.page(), RGB(43, 48, 55));
    EXPECT_EQ(look.text(), RGB(0xd8, 0xde, 0xe9));
    EXPECT_EQ(look.base(), RGB(0x12, 0x16, 0x1c));
    EXPECT_EQ(look.baseText(), RGB(0xe5, 0xe9, 0xf0));
    EXPECT_EQ(look.faderText(), RGB(0x7f, 0xdb, 0xff));
    EXPECT_EQ(look.frame().borderWidth, 4);
    EXPECT_EQ(look.frame().buttonWidth, 20);
    // The caption picture, 1 x 24, from its PNG: #465569 at the top, #00a8e8 at the bottom.
    const HBITMAP caption = look.picture(SkinPicture::Caption);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(sizeOf(caption).cx, 1);
    EXPECT_EQ(sizeOf(caption).cy, 24);
    EXPECT_EQ(pixelOf(caption, 0, 0), 0xFF465569u);
    EXPECT_EQ(pixelOf(caption, 0, 23), 0xFF00A8E8u);
    ASSERT_NE(look.picture(SkinPicture::ButtonPressed), nullptr);
    EXPECT_EQ(sizeOf(look.picture(SkinPicture::ButtonPressed)).cx, 20);

    ASSERT_EQ(skins.load(packedSkin("Sandstone.bskn")).status, SkinFileStatus::Ok);
    EXPECT_EQ(look.picture(SkinPicture::Caption), nullptr) << "nothing of Midnight stays";
    EXPECT_EQ(faceOf(look.font()), L"DejaVu Serif");
    LOGFONTW font{};
    GetObjectW(look.font(), sizeof font, &font);
    EXPECT_EQ(-font.lfHeight, win32::pixelsOfPoints(8));
    ASSERT_EQ(skins.load(packedSkin("Derode.bskn")).status, SkinFileStatus::Ok);
    EXPECT_EQ(faceOf(look.font()), L"MS Sans Serif");
    EXPECT_EQ(changes, 3);
}

TEST(Skins, AFileThatDoesNotLoadLeavesTheLookAndSaysWhy) {
    TempFolder folder;
    const std::string midnight = readBytes(packedSkin("Midnight.bskn"));
    ASSERT_GT(midnight.size(), 100u);
    const std::string missing = folder.path() + "\\Gone.bskn";
    const std::string cutShort =
        folder.write("Short.bskn", midnight.substr(0, midnight.size() / 2));
    const std::string noSkin = folder.write("Text.bskn", "not a skin at all");

    win32::Look look;
    int changes = 0;
    win32::SkinEngine skins(look, [&] { ++changes; });
    const auto gone = skins.load(missing);
    EXPECT_EQ(gone.status, SkinFileStatus::CannotOpen);
    EXPECT_THAT(gone.message, StartsWith("Cannot open the skin file \"" + missing + "\": "));
    EXPECT_GT(gone.message.size(), ("Cannot open the skin file \"" + missing + "\": ").size())
        << "with the system's reason";
    EXPECT_EQ(skins.load(folder.path()).message,
              "Cannot open the skin file \"" + folder.path() + "\": It is a folder");
    EXPECT_EQ(skins.load(cutShort).message,
              "The skin file \"" + cutShort + "\" ends before the length its header states");
    EXPECT_EQ(skins.load(noSkin).message, "\"" + noSkin + "\" is not a skin file");

    // As the settings load meets them: a file that is no skin is passed over, the others are
    // errors of their own.
    EXPECT_THROW(skins.loadCompressedSkin(missing), std::runtime_error);
    EXPECT_THROW(skins.loadCompressedSkin(cutShort), std::runtime_error);
    EXPECT_FALSE(skins.loadCompressedSkin(noSkin));
    EXPECT_EQ(look.skin().name, "Derode");
    EXPECT_EQ(changes, 0);
}

TEST_F(MainWindowTest, TheFrameIsDrawnInTheSkinAndFollowsIt) {
    // Whether the window manager hands a new window the focus is its own choice; an inactive
    // frame has its own colours. This is the active frame, told as the system tells it.
    SendMessageW(window.hwnd(), WM_NCACTIVATE, TRUE, 0);
    pumpFor(100);
    // Derode: the caption a gradient from (58, 110, 165) to (30, 66, 120) over 22 rows from row
    // 3, its buttons white at 36 of 255 over it. A point in the minimise button off its glyph:
    const int row = 9;
    const double along = (row - 3 + 0.5) / 22;
    const auto closeTo = [](COLORREF shown, double r, double g, double b) {
        return std::abs(GetRValue(shown) - r) <= 4 && std::abs(GetGValue(shown) - g) <= 4 &&
               std::abs(GetBValue(shown) - b) <= 4;
    };
    const auto overWhite = [](double under) { return under + (255 - under) * 36 / 255; };
    COLORREF face = 0;
    EXPECT_TRUE(pumpUntil([&] {
        face = shownAt(window.hwnd(), 465, row);
        return closeTo(face, overWhite(58 - 28 * along), overWhite(110 - 44 * along),
                       overWhite(165 - 45 * along));
    })) << std::hex
        << face;
    const COLORREF caption = shownAt(window.hwnd(), 300, row);
    EXPECT_TRUE(closeTo(caption, 58 - 28 * along, 110 - 44 * along, 165 - 45 * along))
        << std::hex << caption;

    // Midnight: a wider border and a taller caption, drawn from its pictures.
    win32::SkinEngine skins(desktop.look, [this] { window.lookChanged(); });
    ASSERT_EQ(skins.load(packedSkin("Midnight.bskn")).status, SkinFileStatus::Ok);
    pumpFor(100);
    RECT frame{};
    GetWindowRect(window.hwnd(), &frame);
    EXPECT_EQ(frame.right - frame.left, 480 + 2 * 4);
    EXPECT_EQ(frame.bottom - frame.top, 264 + 2 * 4 + 24);
    RECT client{};
    GetWindowRect(named(L"TForm1Client"), &client);
    EXPECT_EQ(client.top - frame.top, 4 + 24) << "the client area below the caption";
    // Its last two rows are cyan; the very last lies under the client area's dark line.
    EXPECT_EQ(shownAt(window.hwnd(), 300, 4 + 22), RGB(0x00, 0xa8, 0xe8))
        << "the caption picture, stretched";
    EXPECT_EQ(shownAt(window.hwnd(), 300, 4 + 23), RGB(0, 0, 0));
    EXPECT_EQ(shownAt(named(L"Main"), 4, 100), RGB(43, 48, 55)) << "the page's colour";
}

} // namespace
} // namespace kelvane::testing
