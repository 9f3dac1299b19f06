#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector.h"

#include <memory>
#include <optional>

namespace engine {

class Asset;

// A length of a document element's style: auto, pixels or a percentage of the parent's size.
struct Length {
    enum class Unit { Auto, Pixel, Percent };
    Unit unit = Unit::Auto;
    float value = 0;

    static constexpr Length Auto() { return {}; }
    static constexpr Length Px(float v) { return {Unit::Pixel, v}; }
    static constexpr Length Percent(float v) { return {Unit::Percent, v}; }
    bool IsAuto() const { return unit == Unit::Auto; }
    bool operator==(const Length&) const = default;
};

// The inline style of a document element: what code and layout files write. Unset colours and the
// font size inherit from the parent (text) or take the defaults below; see VisualElement's
// resolved reads.
struct Style {
    enum class Position { Relative, Absolute };
    enum class FlexDirection { Column, Row };
    enum class Justify { FlexStart, Center, FlexEnd };
    enum class Align { Stretch, FlexStart, Center, FlexEnd };
    enum class Display { Flex, None };
    enum class WhiteSpace { Normal, NoWrap };

    // Size and place.
    Length width, height;
    Position position = Position::Relative;
    Length left, top;  // absolute elements: from the parent's top-left corner
    float flexGrow = 0;
    FlexDirection flexDirection = FlexDirection::Column;
    Justify justifyContent = Justify::FlexStart;
    Align alignItems = Align::Stretch;
    Display display = Display::Flex;

    // Drawn transform, about the element's centre; layout ignores it.
    Vector2 scale = {1, 1};
    float rotation = 0;  // degrees, clockwise on screen

    // Look.
    Color backgroundColor = Color::Clear();
    Color backgroundImageTint = Color::White();
    std::optional<Color> color;     // text colour; inherited
    std::optional<float> fontSize;  // pixels; inherited
    std::shared_ptr<Asset> font;    // inherited
    float opacity = 1;
    bool visible = true;  // hidden elements keep their place in the layout
    WhiteSpace whiteSpace = WhiteSpace::Normal;
};

}  // namespace engine
