#include "AlertKinds.h"

namespace kelvane {

const std::array<AlertKindRow, 4>& alertKindRows() {
    static const std::array<AlertKindRow, 4> rows{{
        {AlertKind::Visual, "visual", "Visual Alert", "visual", ""},
        {AlertKind::Audio, "audio", "Audio Alert", "audio", ""},
        {AlertKind::VisualAndAudio, "visualandaudio", "Visual and Audio", "visualandaudio", ""},
        {AlertKind::Voice, "voice", "Voice", "voice",
         "This action works only on systems that have installed MS SAM !"},
    }};
    return rows;
}

const AlertKindRow& alertKindRow(AlertKind kind) {
    return alertKindRows()[static_cast<std::size_t>(kind)];
}

} // namespace kelvane
