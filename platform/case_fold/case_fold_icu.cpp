#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringoptions.h>
#include <unicode/stringpiece.h>
#include <unicode/utypes.h>

#include "platform/case_fold/case_fold.h"

namespace platform {

std::string foldUnicodeCase(std::string_view utf8) {
    std::string folded;
    folded.reserve(utf8.size());
    icu::StringByteSink<std::string> sink(&folded);
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT,
                           icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())), sink, nullptr,
                           status);
    // The text is valid UTF-8, so folding cannot fail short of running out of
    // memory; the unfolded text is then the best there is.
    return U_SUCCESS(status) ? folded : std::string(utf8);
}

}  // namespace platform
