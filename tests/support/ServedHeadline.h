// The sample server's first headline as the client lists it.
#pragma once

#include <cstdio>
#include <string>

#include "tools/sim/SampleMarket.h"
#include "tools/sim/http/SampleInfoFiles.h"

namespace testsupport {

// The headlines carry the market's trading day: on that day the client shows the time alone, on a
// later one (a run on a weekend, Friday's headlines) the month and day before it.
inline std::string ShownFirstHeadline(const sim::SampleInfoFiles& files) {
    char when[16];
    if (files.date == sim::MachineDate())
        std::snprintf(when, sizeof when, "09:30");
    else
        std::snprintf(when, sizeof when, "%02d-%02d 09:30", files.date / 100 % 100, files.date % 100);
    return "[" + std::string(when) + "]" + files.firstHeadlineTitle;
}

}  // namespace testsupport
