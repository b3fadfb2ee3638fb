#pragma once

#include <QString>

#include <optional>

// Numbers the server writes into cells, read as a whole in the C locale: ASCII only, no blanks
// around, no infinite or NaN forms, nothing out of range ("0x10" is 16). Anything else reads as no
// number, never as 0.
namespace dashboardnumbers {

std::optional<double> wholeDouble(const QString &text);
std::optional<float> wholeFloat(const QString &text);

} // namespace dashboardnumbers
