#pragma once
// Small helpers the monitor's pages share: controls carry their names as
// objectName (tests and the style find them by it), texts cross from UTF-8.
#include <QString>
#include <QWidget>
#include <string_view>

namespace quorvel {

template <class T>
T* Named(T* w, const char* name, const QString& tip = {}) {
    w->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty()) w->setStatusTip(tip);
    return w;
}

inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace quorvel
