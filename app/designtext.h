#pragma once
// The stored design's texts and names, UTF-8 in plain string views, as Qt strings.

#include <QString>

#include <string_view>

inline QString qstring(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }
