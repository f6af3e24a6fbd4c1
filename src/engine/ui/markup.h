#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace hv::ui {

// Interface text markup:
//   "[RRGGBB]" / "[RRGGBBAA]" ... "[-]"   colour (hex digits, either case; six digits keep the alpha
//                                         of the colour outside); "[-]" returns to the previous colour
//   "[b]" ... "[/b]"                      bold
//   "[sup]" ... "[/sup]"                  superscript
//   newline character                     line break
// Anything in square brackets that is not one of these tags is shown as typed, so "[12345]",
// "[x]" or a lone "[" stay visible. A closing tag with nothing open ("[-]", "[/b]") is dropped.
struct TextStyle {
    glm::vec4 color{1.0f};
    bool bold = false;
    bool superscript = false;
    bool operator==(const TextStyle&) const = default;
};

struct MarkupSpan {
    std::string text;  // UTF-8, may hold '\n'
    TextStyle style;
    bool operator==(const MarkupSpan&) const = default;
};

// Adjacent text of the same style is merged into one span; empty spans are never produced.
std::vector<MarkupSpan> ParseMarkup(std::string_view text, const glm::vec4& baseColor = glm::vec4(1.0f));
// The text as the player reads it.
std::string StripMarkup(std::string_view text);

}  // namespace hv::ui
