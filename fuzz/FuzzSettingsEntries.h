#pragma once
// Entry function of the fuzz target over the settings reader: an INI text as
// the per-user settings file, read through the settings store by the monitor's
// mapper, the window position and the saved locations.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "settings/Locations.h"
#include "settings/MonitorSettings.h"
#include "settings/SettingsStore.h"
#include "FuzzTarget.h"

namespace quorvel::fuzz {

// Everything the monitor's settings hold, as text in `state` (to tell
// settings seen before without keeping them).
inline void SettingsState(const MonitorSettings& s, std::string& state) {
    state.clear();
    for (const std::string* text : {&s.Place, &s.Latitude, &s.Longitude, &s.ZoneInfo, &s.SwEphPath,
                                    &s.EditDelineationPath, &s.EditRootPath, &s.EditAsteroidsPath,
                                    &s.EditPdfReportDir, &s.EditTemplateDir, &s.EditReportDir, &s.DataPath,
                                    &s.Ephemeris.GlyphSeparation})
        state.append(*text).append(1, '\0');
    for (int v : {s.Alt, s.Temp, s.Press, s.UpdateFreq, s.UpdatePlanets, s.Zodiac, s.HouseSys, s.DefaultTab,
                  s.Coord, s.NodeType, s.ExaltNN, s.Orb, s.DateStyle, s.TrigonType, s.BoundType, s.VocMoonType,
                  s.CombustRange, s.FortuneType, s.PrimaryAtlas, s.SolarReturnType})
        state.append(std::to_string(v)).append(1, ',');
    state.append(SettingsFloatText(s.TimeZone)).append(1, ',');
    for (bool b : {s.XpIcon, s.SoundAlert, s.Beep, s.Theme, s.Chimes, s.Mute, s.AlertNotify, s.HideSwEph,
                   s.GlyphHints, s.TrigonChariot, s.UseSchmidt, s.SquareView, s.ReadOnly, s.OlsonMessages,
                   s.Ephemeris.ShowHeliacal})
        state.append(1, b ? '1' : '0');
    for (bool b : s.Ephemeris.NatalVisible) state.append(1, b ? '1' : '0');
    for (bool b : s.Ephemeris.TransitVisible) state.append(1, b ? '1' : '0');
    for (const std::vector<std::string>* list : {&s.Generated.First(), &s.Generated.Second(), &s.Docking.First(),
                                                 &s.Docking.Second()}) {
        state.append(1, '\0');
        for (const std::string& entry : *list) state.append(entry).append(1, '\n');
    }
}

// What the target keeps from one input to the next: the settings already
// saved and read back. Most inputs read as settings seen before (the same
// values, or values refused alike), and saving writes a whole file.
struct SettingsRig {
    SeenStates saved;
    std::string state;  // kept, so that telling the state allocates nothing
};

// `scratch` names a file that does not exist yet; the same name may serve
// every input. Qt keeps what it read of a settings file by the file's name
// from one reader to the next (and reads it again when its size or time
// changed). Each file is removed while its store is still open: the store's
// last sync then finds no file and Qt keeps nothing of it, so each input
// starts as the first did and allocates no more than it frees (libFuzzer
// otherwise suspects a leak and checks the whole heap).
// Nothing when the input was handled soundly.
inline std::optional<std::string> SettingsText(std::string_view input, const std::string& scratch, SettingsRig& rig) {
    if (!WriteScratchFile(scratch, input)) return "the scratch file " + scratch + " could not be written";
    std::optional<std::string> problem;
    SettingsStore store(scratch);
    const MonitorSettings loaded = LoadMonitorSettings(store);
    LoadWindowPos(store, 400, 300);
    IsFirstTimeUser(store);
    const LocationList places(store);
    for (const std::string& name : places.Names()) places.Restore(name);
    for (std::string_view key : {std::string_view(), kMonitorKey, kLocationsKey})
        for (const std::string& section : store.ReadSections(key)) store.ReadSection(key, section);

    // What was read is saved as it was read.
    SettingsState(loaded, rig.state);
    if (rig.saved.Insert(std::hash<std::string>{}(rig.state))) {
        const std::string copy = scratch + ".saved.ini";
        SettingsStore saved(copy);
        SaveMonitorSettings(saved, loaded);
        if (!(LoadMonitorSettings(saved) == loaded)) problem = "monitor settings read back otherwise once saved";
        std::remove(copy.c_str());
    }
    std::remove(scratch.c_str());
    return problem;
}

}  // namespace quorvel::fuzz
