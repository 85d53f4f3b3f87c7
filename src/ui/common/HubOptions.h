#pragma once
// The monitor's options as a caster takes them. The monitor and the chart
// workbench each cast with a hub of their own; both take these options from
// the monitor's settings value, so neither sets the other's state.
#include "calculation/SwEphF.h"
#include "settings/MonitorSettings.h"

namespace quorvel {

// `base` with the monitor's house system, zodiac, node, dignity and ephemeris choices.
TChartOptions ChartOptionsOf(const MonitorSettings& s, TChartOptions base);
// The monitor's place with the zone in force now (hours west).
THubPlace MonitorHubPlace(const MonitorSettings& s, double zoneHours);
// Both onto a hub.
void ApplyMonitorOptions(TFormSwissEph& hub, const MonitorSettings& s, double zoneHours);

}  // namespace quorvel
