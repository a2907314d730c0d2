// A skin file from anywhere: the container, the package and the look must neither crash nor
// break their rules, whatever the bytes. The first byte picks how they are used: an odd byte
// other than 1 makes the rest a package that the target packs itself, so the package and look
// readers get inputs that pass the zlib stream's checks too; any other input is a whole file
// (a real skin file starts with 1, so the packed skins serve as seeds as they are).
#include "SkinContainer.h"
#include "SkinLook.h"
#include "SkinPackage.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

void readFile(std::string_view file) {
    std::string package;
    const kelvane::SkinFileStatus status = kelvane::SkinContainer::unpack(file, package);
    check(status != kelvane::SkinFileStatus::CannotOpen);
    check(package.size() <= kelvane::SkinContainer::kMaxInflatedSize);
    check(status == kelvane::SkinFileStatus::Ok || package.empty());

    const kelvane::SkinFileContents contents = kelvane::readSkinFile(file, kelvane::SkinLook{});
    check(contents.status == status || (status == kelvane::SkinFileStatus::Ok &&
                                        contents.status == kelvane::SkinFileStatus::NotASkin));
    if (contents.status != kelvane::SkinFileStatus::Ok)
        return;
    const auto parsed = kelvane::SkinPackage::parse(package);
    check(parsed.has_value());
    // Every entry survives a round trip, and whatever the look took stays within its ranges.
    check(kelvane::SkinPackage::parse(parsed->serialise())->entries() == parsed->entries());
    const kelvane::SkinFrame& frame = contents.look.frame;
    check(frame.captionHeight >= 14 && frame.captionHeight <= 48);
    check(frame.borderWidth >= 0 && frame.borderWidth <= 12);
    check(frame.buttonWidth >= 8 && frame.buttonWidth <= 48);
    check(frame.buttonHeight >= 8 && frame.buttonHeight <= 48);
    check(frame.buttonSpacing >= 0 && frame.buttonSpacing <= 12);
    for (const kelvane::SkinFont* font :
         {&frame.captionFont, &contents.look.windowFont, &contents.look.menuFont,
          &contents.look.messageFont, &contents.look.alertFont})
        check(!font->isSet() || (font->size >= 1 && font->size <= 200));
    for (const std::string& picture : contents.look.pictures)
        check(picture.empty() || picture.compare(0, 4, "\x89PNG") == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::string_view rest = all.substr(1);
    if (data[0] % 2 == 0 || data[0] == 1) {
        readFile(all);
    } else {
        readFile(kelvane::SkinContainer::pack(rest));
        // The same bytes as skin.ini of a package that also holds a style sheet and a picture.
        kelvane::SkinPackage package;
        package.add("skin.ini", std::string(rest));
        package.add("caption.png", "\x89PNG\r\n\x1a\n");
        readFile(kelvane::SkinContainer::pack(package.serialise()));
    }
    return 0;
}
