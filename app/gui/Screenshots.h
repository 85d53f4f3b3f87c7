#pragma once
// Pictures of the chart window for `quorvel --screenshots DIR`: the window
// with a drawn uni-wheel and quad-wheel, the square view, the entry form and
// the wheel setup, each from fixed charts so the pictures compare between
// versions. Returns the files written.
#include <QString>
#include <QStringList>

namespace quorvel {

class TFormMain;

// Adds the fixed charts to the window's open charts and draws them.
QStringList WriteChartWindowScreenshots(TFormMain& window, const QString& folder);

}  // namespace quorvel
