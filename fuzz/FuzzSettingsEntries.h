#pragma once
// Entry function of the fuzz target over the settings reader: an INI text as
// the per-user settings file, read through the settings store by the monitor's
// mapper, the window position and the saved locations.
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "settings/Locations.h"
#include "settings/MonitorSettings.h"
#include "settings/SettingsStore.h"

namespace quorvel::fuzz {

// `scratch` names a file that does not exist yet; the same name may serve
// every input. Qt keeps what it read of a settings file by the file's name
// from one reader to the next (and reads it again when its size or time
// changed): once the files are removed, a reader of each name empties what
// was kept, so each input starts as the first did and allocates no more than
// it frees (libFuzzer otherwise suspects a leak and checks the whole heap).
// Nothing when the input was handled soundly.
inline std::optional<std::string> SettingsText(std::string_view input, const std::string& scratch) {
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    const std::string copy = scratch + ".saved.ini";
    std::optional<std::string> problem;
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
        SettingsStore saved(copy);
        SaveMonitorSettings(saved, loaded);
        if (!(LoadMonitorSettings(saved) == loaded)) problem = "monitor settings read back otherwise once saved";
    }
    std::remove(scratch.c_str());
    std::remove(copy.c_str());
    for (const std::string& name : {scratch, copy}) {
        { SettingsStore emptied(name); }
        std::remove(name.c_str());
    }
    return problem;
}

}  // namespace quorvel::fuzz
