#pragma once
// Small value types shared by the drawing nodes and the renderer.
#include <cstdint>

namespace stage {

// Blend factors, numbered like the classic GL ones so authored values carry over.
inline constexpr uint32_t GL_ZERO = 0;
inline constexpr uint32_t GL_ONE = 1;
inline constexpr uint32_t GL_SRC_COLOR = 0x0300;
inline constexpr uint32_t GL_ONE_MINUS_SRC_COLOR = 0x0301;
inline constexpr uint32_t GL_SRC_ALPHA = 0x0302;
inline constexpr uint32_t GL_ONE_MINUS_SRC_ALPHA = 0x0303;
inline constexpr uint32_t GL_DST_ALPHA = 0x0304;
inline constexpr uint32_t GL_ONE_MINUS_DST_ALPHA = 0x0305;
inline constexpr uint32_t GL_DST_COLOR = 0x0306;
inline constexpr uint32_t GL_ONE_MINUS_DST_COLOR = 0x0307;

// How a drawing combines with what is already there. The renderer knows
// these pairs: normal alpha ({ONE or SRC_ALPHA, ONE_MINUS_SRC_ALPHA}),
// additive ({ONE or SRC_ALPHA, ONE}), replace ({ONE, ZERO}: the drawn
// pixels, transparent ones included, overwrite the target), erase
// ({ZERO, ONE_MINUS_SRC_ALPHA}), multiply ({DST_COLOR, ONE_MINUS_SRC_ALPHA})
// and "draw nothing" ({ZERO, ONE}). Any other pair draws as normal alpha.
struct BlendFunc {
    uint32_t src = GL_ONE;
    uint32_t dst = GL_ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc&) const = default;

    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
    static const BlendFunc DISABLE;  // replace
};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{GL_SRC_ALPHA, GL_ONE};
inline constexpr BlendFunc BlendFunc::DISABLE{GL_ONE, GL_ZERO};

// Picture sampling when scaled.
enum class TextureFilter { LINEAR, NEAREST };

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

}  // namespace stage
