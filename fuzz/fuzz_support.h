// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers the file-level fuzz targets share: a scratch folder that lives as
// long as the fuzzer, files written into it, and a check that stops the run
// where libFuzzer reports it.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

inline void check(bool ok) {
    if (!ok) {
        __builtin_trap();
    }
}

inline std::string_view asBytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The bytes of a file up to the CR of its first CR LF, or all of it: what
// the reader has seen, taking lone LFs as line ends, when it learns that the
// file ends its lines with CR LF.
inline std::string_view upToFirstCrLf(std::string_view bytes) {
    const auto crLf = bytes.find("\r\n");
    return crLf == std::string_view::npos ? bytes : bytes.substr(0, crLf + 1);
}

// A private folder for the run's files, on the memory file system where there
// is one, so that writing each input costs little. Removed when the fuzzer ends.
class ScratchFolder {
  public:
    ScratchFolder() {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "wadeway-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `bytes` as the file `name` in the folder, replacing it.
    std::filesystem::path write(const std::string& name, std::string_view bytes) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        check(static_cast<bool>(out));
        return file;
    }

  private:
    std::filesystem::path path_;
};

// The one scratch folder of this fuzzer process.
inline const ScratchFolder& scratch() {
    static const ScratchFolder folder;
    return folder;
}

}  // namespace fuzz
