#pragma once

#include <QString>

#include <string>
#include <string_view>

// The GUI edge: Windows-1250 bytes of the core to and from Qt's Unicode strings.
namespace norvane {

[[nodiscard]] QString ToQString(std::string_view cp1250Text);

// Characters that Windows-1250 cannot hold become '?'; check with IsCp1250Text first where that matters.
[[nodiscard]] std::string ToCp1250(const QString& text);

[[nodiscard]] bool IsCp1250Text(const QString& text);

} // namespace norvane
