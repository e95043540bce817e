#pragma once
// Small helpers shared by the simulation tests.

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "sim/busframe.h"
#include "sim/headlessform.h"

inline QString q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// A frame field's name as the window writes it: "Donnée 3" for the third data byte.
inline QString fieldNameOf(sim::FrameField field, int byte = 0)
{
    const QString name = q(sim::fieldNameFormat(field));
    return field == sim::FrameField::data ? name.arg(byte + 1) : name;
}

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
