#include "FadeSchedule.h"

namespace kelvane {

FadeFrame fadeFrameAt(long long elapsedMs, int lineCount, const FadeTiming& timing) {
    FadeFrame frame;
    const int slot = timing.slotMs();
    if (lineCount <= 0 || slot <= 0)
        return frame;
    const long long cycle = static_cast<long long>(slot) * lineCount;
    const long long t = ((elapsedMs % cycle) + cycle) % cycle;
    frame.line = static_cast<int>(t / slot);
    const long long in = t % slot;
    if (in < timing.fadeInMs)
        frame.opacity = static_cast<double>(in) / timing.fadeInMs;
    else if (in < timing.fadeInMs + timing.holdMs)
        frame.opacity = 1;
    else if (in < timing.fadeInMs + timing.holdMs + timing.fadeOutMs)
        frame.opacity =
            1 - static_cast<double>(in - timing.fadeInMs - timing.holdMs) / timing.fadeOutMs;
    else
        frame.opacity = 0;
    return frame;
}

} // namespace kelvane
