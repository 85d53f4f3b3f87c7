#pragma once
// The monitor's settings as they are now, handed to the windows that follow
// them. The monitor sets it whenever its options are applied; a window reads
// the value and redraws on `changed`. Built by the program's start and handed
// over: there is one per program, never a global.
#include <QObject>

#include "settings/MonitorSettings.h"

namespace quorvel {

class TMonitorSettingsValue : public QObject {
    Q_OBJECT
public:
    explicit TMonitorSettingsValue(QObject* parent = nullptr) : QObject(parent) {}
    const MonitorSettings& Value() const { return fValue; }
    // Emits `changed` when the value differs from the one held.
    void Set(const MonitorSettings& value);

signals:
    void changed(const quorvel::MonitorSettings& value);

private:
    MonitorSettings fValue;
};

}  // namespace quorvel
