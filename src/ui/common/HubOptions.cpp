/*
 * Copies the monitor's stored settings onto chart options and a hub place, and applies both to a
 * hub. ChartOptionsOf overwrites only the fields listed, so every other option keeps the base's
 * value. ApplyMonitorOptions passes the hub's current options as that base.
 */
#include "ui/common/HubOptions.h"

namespace quorvel {

TChartOptions ChartOptionsOf(const MonitorSettings& s, TChartOptions o) {
    o.Zodiac = static_cast<TZodiacMode>(s.Zodiac);
    o.HouseSystem = static_cast<THouseSystem>(s.HouseSys);
    o.Topocentric = s.Topocentric();
    o.MeanNode = s.NodeType == 1;
    o.ExaltNNGemini = s.ExaltNNGemini();
    o.TrigonType = s.TrigonType;
    o.ConfineType = s.BoundType;
    o.UseGlyph = s.GlyphHints;
    o.HideMessages = s.HideSwEph;
    // A Windows folder (the stored default) means the data folder of this system.
    const std::string& path = s.SwEphPath;
    // A path containing a colon or a backslash, such as C:\sweph, becomes empty; a path such as
    // /usr/share/ephe is kept as it is.
    o.EphemerisPath = (path.find(':') != std::string::npos || path.find('\\') != std::string::npos) ? std::string() : path;
    o.ReturnUsesLordDegree = s.SolarReturnType == 1;
    o.ValensFortune = s.ValensFortune();
    o.UseSchmidt = s.UseSchmidt;
    o.IncludeTrigonChariot = s.TrigonChariot;
    o.CombustRange = s.CombustRange;
    o.EuroGlyph = s.DateStyle == 0;
    return o;
}

// zoneHours is used as given and is not derived from the settings.
THubPlace MonitorHubPlace(const MonitorSettings& s, double zoneHours) {
    THubPlace place;
    place.Latitude = s.Latitude;
    place.Longitude = s.Longitude;
    place.TimeZone = zoneHours;
    place.PlaceName = s.Place;
    place.ZoneText = s.ZoneInfo;
    place.DateOrder = DateOrderOfStyle(s.DateStyle);
    return place;
}

void ApplyMonitorOptions(TFormSwissEph& hub, const MonitorSettings& s, double zoneHours) {
    hub.SetOptions(ChartOptionsOf(s, hub.Options()));
    hub.SetMonitorPlace(MonitorHubPlace(s, zoneHours));
}

}  // namespace quorvel
