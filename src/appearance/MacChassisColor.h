#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

namespace pulcro {

// The body colour of the drawn Mac, in picker order. Persisted as the raw value.
// `automatic` is the "auto" case (a C++ keyword).
enum class MacChassisColor { automatic, spaceGray, silver, midnight, starlight, gold, skyBlue };

inline constexpr std::array<MacChassisColor, 7> kAllMacChassisColors = {
    MacChassisColor::automatic, MacChassisColor::spaceGray, MacChassisColor::silver,
    MacChassisColor::midnight,  MacChassisColor::starlight, MacChassisColor::gold,
    MacChassisColor::skyBlue};

const char* rawValue(MacChassisColor chassis);
// No case for an unknown raw value.
std::optional<MacChassisColor> macChassisColorFromRawValue(const QString& raw);
// The picker label, through tr().
QString displayName(MacChassisColor chassis);
// The dot beside the options button; `automatic` shows the desktop's primary text colour.
QColor swatchColor(MacChassisColor chassis, const QColor& primaryLabelColor);

} // namespace pulcro
