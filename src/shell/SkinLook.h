#pragma once

#include "SkinContainer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

class SkinPackage;

// A colour with its opacity (255: opaque).
struct SkinColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;

    friend bool operator==(const SkinColour& a, const SkinColour& b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
    }
    friend bool operator!=(const SkinColour& a, const SkinColour& b) { return !(a == b); }
};

// A font; an empty family stands for the program's own font at that place.
struct SkinFont {
    std::string family;
    int size = 0;
    bool inPixels = true; // else in points
    bool bold = false;
    bool italic = false;

    bool isSet() const { return !family.empty(); }
    friend bool operator==(const SkinFont& a, const SkinFont& b) {
        return a.family == b.family && a.size == b.size && a.inPixels == b.inPixels &&
               a.bold == b.bold && a.italic == b.italic;
    }
};

// The frame's pictures. Each is a PNG file's bytes, or empty for none: the caption bar is
// then a gradient and the buttons rounded faces, in the frame's colours.
enum class SkinPicture { Caption, CaptionInactive, Button, ButtonHover, ButtonPressed, Count };
inline constexpr std::size_t kSkinPictureCount = static_cast<std::size_t>(SkinPicture::Count);

// The colour roles of a widget palette, named as in skin.ini.
enum class SkinColourRole {
    Window,
    WindowText,
    Base,
    AlternateBase,
    ToolTipBase,
    ToolTipText,
    PlaceholderText,
    Text,
    Button,
    ButtonText,
    BrightText,
    Light,
    Midlight,
    Dark,
    Mid,
    Shadow,
    Highlight,
    HighlightedText,
    Link,
    LinkVisited,
    Count
};
inline constexpr std::size_t kSkinColourRoleCount = static_cast<std::size_t>(SkinColourRole::Count);
const char* skinColourRoleName(SkinColourRole role);

using SkinPalette = std::array<std::optional<SkinColour>, kSkinColourRoleCount>;

// The skinned frame of the main window. The defaults are the built-in look.
struct SkinFrame {
    // Metrics, in pixels.
    int captionHeight = 22; // the caption bar, inside the top border
    int borderWidth = 3;    // left, right and bottom border; also above the caption
    int buttonWidth = 18;   // caption buttons
    int buttonHeight = 16;
    int buttonSpacing = 2;

    // Caption bar: a vertical gradient, active and inactive, and its text.
    SkinColour captionTop{58, 110, 165};
    SkinColour captionBottom{30, 66, 120};
    SkinColour captionTopInactive{150, 166, 186};
    SkinColour captionBottomInactive{118, 134, 156};
    SkinColour captionText{255, 255, 255};
    SkinColour captionTextInactive{228, 232, 238};
    SkinFont captionFont{"DejaVu Sans", 12, true, true, false};

    // Border: face, and the light and dark lines that give it depth.
    SkinColour borderFace{40, 80, 136};
    SkinColour borderLight{104, 150, 204};
    SkinColour borderDark{16, 36, 70};

    // Caption buttons: face in its three states, outline and glyph.
    SkinColour buttonFace{255, 255, 255, 36};
    SkinColour buttonHover{255, 255, 255, 84};
    SkinColour buttonPressed{0, 0, 0, 70};
    SkinColour buttonOutline{255, 255, 255, 110};
    SkinColour buttonGlyph{255, 255, 255};
};

// Everything a skin sets, for any front end: the frame, the palette of the windows (roles
// left unset keep the program's own), fonts, the text faders' colour, the pictures and the
// Qt style sheet. A default SkinLook is the program's built-in look without any skin file.
struct SkinLook {
    std::string name;
    SkinFrame frame;
    SkinPalette palette;         // every colour group
    SkinPalette disabledPalette; // the disabled group, over `palette`
    SkinFont windowFont;         // the main window, its pages and controls
    SkinFont menuFont;           // every menu, the tray menu among them
    SkinFont messageFont;        // the skinned message boxes
    SkinFont alertFont;          // the alert window
    std::optional<SkinColour> faderText;
    std::array<std::string, kSkinPictureCount> pictures;
    std::string styleSheet; // UTF-8

    const std::string& picture(SkinPicture which) const {
        return pictures[static_cast<std::size_t>(which)];
    }
};

// The entries of a package that a skin reads.
inline constexpr std::string_view kSkinDescriptionEntry = "skin.ini";
inline constexpr std::string_view kSkinStyleSheetEntry = "style.qss";

// Reads a package's skin.ini (and style.qss) over `base`: each value the skin sets well takes
// the place of the base's; unknown sections and keys are passed over, and a bad value, or a
// picture the package lacks or that is no PNG, keeps the base's. Without style.qss the base's
// style sheet stays. `problems`, when given, gets a line for each thing passed over, such as
// "[Frame] CaptionTop=blue: not a colour". A package without skin.ini gives nothing.
std::optional<SkinLook> readSkinLook(const SkinPackage& package, const SkinLook& base,
                                     std::vector<std::string>* problems = nullptr);

// A skin file read whole, over `base`.
struct SkinFileContents {
    SkinFileStatus status = SkinFileStatus::NotASkin;
    SkinLook look; // on Ok
};

// The skin in a file's first bytes (see SkinContainer::kReadLimit): its container unpacked, its
// package parsed and its look read. NotASkin also for a package that does not parse or has
// no skin.ini.
SkinFileContents readSkinFile(std::string_view file, const SkinLook& base);

// What the user is told when the skin file at `path` does not load, naming it in quotes:
// CannotOpen with the system's `reason` for it, ShorterThanLength, NotASkin. Empty for Ok.
std::string skinLoadMessage(SkinFileStatus status, const std::string& path,
                            const std::string& reason = {});

// Colour, font and number texts as skin.ini holds them.
//   colour: "#rrggbb" or "#rrggbbaa" (hexadecimal; alpha last, ff opaque)
//   font:   "Family, 12px" or "Family, 9pt", then any of "bold", "italic", comma-separated
std::optional<SkinColour> parseSkinColour(std::string_view text);
std::optional<SkinFont> parseSkinFont(std::string_view text);
std::string formatSkinColour(const SkinColour& colour);

} // namespace kelvane
