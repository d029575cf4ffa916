// Blend modes: how a drawn colour combines with the target's, by name for
// the canvas that takes them and the renderer that sets GL's blending.
#pragma once

namespace platform {

// Blend modes are plain Ints shared by every layer.
namespace BlendMode {
constexpr int Opaque = 1;
constexpr int Alpha = 2;
constexpr int Additive = 3;
constexpr int Multiply = 4;
// Additive for glows over an opaque picture: adds the colour as Additive
// does but leaves the target's alpha as it was. Premultiplied alpha blending
// adds a colour whose alpha is 0 (source + destination × (1 - 0)), so the
// canvas draws it as such a colour through Alpha's blend, and it shares the
// batch of Alpha drawing from the same texture. Over an opaque target the
// picture is the one Additive gives.
constexpr int AdditiveKeepAlpha = 5;
}  // namespace BlendMode

}  // namespace platform
