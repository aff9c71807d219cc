// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform {

// Replaces the file's contents with `bytes`, atomically: the bytes go to a
// new file in the same folder, which is flushed to disk and only then renamed
// over the file, keeping an existing file's permissions. The new file has no
// name while it is written (where the file system allows), so a save killed
// at any moment leaves nothing behind; a named leftover of a save that died
// is removed by the next save of the same file. A file the user may not write
// is not replaced, even where its folder would allow the rename. On any
// failure the old file stays whole.
Result<void> replaceFileContents(const std::filesystem::path& path, std::string_view bytes);

// Writes every line followed by CR LF, replacing the file as above.
Result<void> replaceTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace platform
