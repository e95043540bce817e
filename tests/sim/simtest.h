#pragma once
// Small helpers shared by the simulation tests.

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "sim/headlessform.h"

inline QString q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

inline QStringList qlist(const std::vector<std::string>& v)
{
    QStringList out;
    for (const auto& s : v)
        out << q(s);
    return out;
}

// Only the handlers' entries and exits, in order.
inline QStringList handlerTrace(const std::vector<std::string>& log)
{
    QStringList out;
    for (const auto& s : log) {
        if (s.rfind("> ", 0) == 0 || s.rfind("< ", 0) == 0)
            out << q(s);
    }
    return out;
}
