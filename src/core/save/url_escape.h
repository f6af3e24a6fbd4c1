#pragma once

#include <string>
#include <string_view>

namespace hv::core {

// Form-style escaping of UTF-8 text: a space becomes "+", control bytes, bytes above 0x7E and the
// characters @&;:<>=?"'/\!#%+$,{}|^[]` become "%" and two lowercase hex digits. The result is ASCII.
std::string UrlEscape(std::string_view utf8);
// "+" becomes a space, "%" and two hex digits of either case become that byte; a "%" without two hex
// digits after it throws SaveDecodeError.
std::string UrlUnescape(std::string_view escaped);

}  // namespace hv::core
