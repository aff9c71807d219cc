// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/component/component_property_bag.h"
#include "platform/component/component_types.h"
#include "platform/types.h"

// A designed form as a small text file: one block per control, giving its
// class id, name, index within a control array (-1 for none) and position
// in twips, and then its property bag, one typed value a line:
//
//     Wadeway form 1
//     Begin {BE8AC802-C313-4448-BAA4-09FB0DA9AF1C} RoundButton1 -1 300 300
//         _extentx Int32 3413
//         Caption Text "ZAP"
//         Font Font "Arial Black" 48 700 0 0 0 0
//     End
//
// Text is quoted with \" \\ \r \n escaped; a font is its name, size, weight,
// italic, underline, strikethrough and character set. Numbers are written in
// their shortest exact form, so a form read and written again is the same bytes.
namespace platform::com {

struct FormControl {
    Guid classId;
    std::string name;
    int index = -1;
    Twips left = 0;
    Twips top = 0;
    MemoryPropertyBag bag;
};

std::vector<std::string> formatForm(const std::vector<FormControl>& controls);
// Fails, naming the line, on anything it cannot read.
Result<std::vector<FormControl>> parseForm(const std::vector<std::string>& lines);

// Replaces the file atomically; the old file stays whole on a failure.
Status writeFormFile(const std::filesystem::path& path, const std::vector<FormControl>& controls);
Result<std::vector<FormControl>> readFormFile(const std::filesystem::path& path);

}  // namespace platform::com
