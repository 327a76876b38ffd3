#pragma once

namespace pulcro {

// The desktop's light or dark appearance.
enum class ColorScheme { light, dark };

} // namespace pulcro
