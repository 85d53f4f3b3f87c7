#pragma once
// Entry function of the fuzz target over the settings reader: an INI text as
// the per-user settings file, read through the settings store by the monitor's
// mapper, the window position and the saved locations.
#include <QSettings>
#include <QString>

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "settings/Locations.h"
#include "settings/MonitorSettings.h"
#include "settings/SettingsStore.h"
#include "FuzzTarget.h"

namespace quorvel::fuzz {

// Everything the monitor's settings hold, as text (to tell settings seen
// before without keeping them).
inline std::string SettingsState(const MonitorSettings& s) {
    std::string state;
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
    return state;
}

// What the target keeps from one input to the next: the settings already
// saved and read back. Most inputs read as settings seen before (the same
// values, or values refused alike), and saving writes a whole file.
struct SettingsRig {
    SeenStates saved;
};

// `scratch` names a file that does not exist yet; the same name may serve
// every input. Qt keeps what it read of a settings file by the file's name
// from one reader to the next (and reads it again when its size or time
// changed): once the files are removed, a reader of each name empties what
// was kept, so each input starts as the first did and allocates no more than
// it frees (libFuzzer otherwise suspects a leak and checks the whole heap).
// Nothing when the input was handled soundly.
inline std::optional<std::string> SettingsText(std::string_view input, const std::string& scratch, SettingsRig& rig) {
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    const std::string copy = scratch + ".saved.ini";
    std::optional<std::string> problem;
    bool savedCopy = false;
    {
        SettingsStore store(scratch);
        const MonitorSettings loaded = LoadMonitorSettings(store);
        LoadWindowPos(store, 400, 300);
        IsFirstTimeUser(store);
        LocationList places(store);
        places.Reload();
        for (const std::string& name : places.Names()) places.Restore(name);
        for (const std::string& key : {std::string(), std::string(kMonitorKey), std::string(kLocationsKey)})
            for (const std::string& section : store.ReadSections(key)) store.ReadSection(key, section);

        // What was read is saved as it was read.
        if (rig.saved.Insert(std::hash<std::string>{}(SettingsState(loaded)))) {
            savedCopy = true;
            SettingsStore saved(copy);
            SaveMonitorSettings(saved, loaded);
            if (!(LoadMonitorSettings(saved) == loaded)) problem = "monitor settings read back otherwise once saved";
        }
    }
    std::remove(scratch.c_str());
    { QSettings emptied(QString::fromStdString(scratch), QSettings::IniFormat); }
    std::remove(scratch.c_str());
    if (savedCopy) {
        std::remove(copy.c_str());
        { QSettings emptied(QString::fromStdString(copy), QSettings::IniFormat); }
        std::remove(copy.c_str());
    }
    return problem;
}

}  // namespace quorvel::fuzz
