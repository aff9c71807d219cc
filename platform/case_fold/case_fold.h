#pragma once

#include <string>
#include <string_view>

namespace platform {

// Unicode's full case folding (the default rule, no Turkic special case) of
// valid UTF-8. One implementation per build, chosen by the build: ICU on the
// desktop, the JavaScript engine's own Unicode tables in the browser. Both are
// held to the same table of cases by the text comparison's tests.
std::string foldUnicodeCase(std::string_view utf8);

}  // namespace platform
