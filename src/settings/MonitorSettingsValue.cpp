/*
 * Stores a new monitor settings value, emitting changed only when it differs.
 */
#include "settings/MonitorSettingsValue.h"

namespace quorvel {

void TMonitorSettingsValue::Set(const MonitorSettings& value) {
    if (value == fValue) return;
    // Assigned before the emit, so slots calling Value() see the new settings.
    fValue = value;
    emit changed(fValue);
}

}  // namespace quorvel
