#include "TriggerStatus.h"

#include "AwayWatch.h"
#include "QuietWatch.h"

namespace kelvane {

std::string triggerStatus(const Trigger& trigger) {
    switch (trigger.kind) {
    case TriggerKind::AfterTime:
        return {};
    case TriggerKind::AtClockTime:
        return "at " + std::to_string(trigger.clockHour) + ":" +
               (trigger.clockMinute < 10 ? "0" : "") + std::to_string(trigger.clockMinute);
    case TriggerKind::WhenAway:
        return AwayWatch(trigger.awayMinutes).status();
    case TriggerKind::WhenProgramEnds:
        if (trigger.processId > 0)
            return "waiting for process " + std::to_string(trigger.processId) + " to end";
        return "waiting for " + trigger.programName + " to end";
    case TriggerKind::WhenQuiet:
        return QuietWatch(trigger.quiet).status();
    }
    return {};
}

} // namespace kelvane
