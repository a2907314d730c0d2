#pragma once

namespace kelvane {

// The timing of a text fader: each line fades in, stays a while and fades out again, then a
// gap; an empty line is a pause of the same length.
struct FadeTiming {
    int fadeInMs = 700;
    int holdMs = 2200;
    int fadeOutMs = 700;
    int gapMs = 250; // nothing shown between two lines
    int slotMs() const { return fadeInMs + holdMs + fadeOutMs + gapMs; }
};

struct FadeFrame {
    int line = -1;      // -1 with no lines
    double opacity = 0; // 0..1
};

// Which line shows how strongly `elapsedMs` after the start, for `lineCount` lines shown one
// after another and then from the first again.
FadeFrame fadeFrameAt(long long elapsedMs, int lineCount, const FadeTiming& timing);

} // namespace kelvane
