// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace wadeway_test {

// A compiled help file made in memory: the archive's headers and one
// directory chunk naming `entries` ("/index.htm" and so on), whose bytes are
// stored as they are in the uncompressed section. Enough for the help reader
// to open it, list the entries and unpack each; it holds no table of
// contents and no system entry, so its default page is its index.htm.
inline std::string smallHelpFile(const std::vector<std::pair<std::string, std::string>>& entries) {
    const auto put32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    const auto put64 = [&](std::string& s, std::uint64_t v) {
        put32(s, static_cast<std::uint32_t>(v));
        put32(s, static_cast<std::uint32_t>(v >> 32));
    };
    // A number in the directory: seven bits a byte, most significant first,
    // the high bit set on every byte but the last.
    const auto putNumber = [](std::string& s, std::uint64_t v) {
        std::string bytes(1, static_cast<char>(v & 0x7F));
        while ((v >>= 7) != 0) {
            bytes.insert(bytes.begin(), static_cast<char>(0x80 | (v & 0x7F)));
        }
        s += bytes;
    };
    const std::string guid1("\x10\xFD\x01\x7C\xAA\x7B\xD0\x11\x9E\x0C\x00\xA0\xC9\x22\xE6\xEC", 16);
    const std::string guid2("\x11\xFD\x01\x7C\xAA\x7B\xD0\x11\x9E\x0C\x00\xA0\xC9\x22\xE6\xEC", 16);
    constexpr std::uint32_t kChunk = 4096;
    constexpr std::uint64_t kDirectory = 0x78;            // after the headers and section 0
    constexpr std::uint64_t kChunks = kDirectory + 0x54;  // after the directory header
    constexpr std::uint64_t kContent = kChunks + kChunk;

    std::string listing;
    std::string content;
    for (const auto& [name, bytes] : entries) {
        putNumber(listing, name.size());
        listing += name;
        putNumber(listing, 0);  // the uncompressed section
        putNumber(listing, content.size());
        putNumber(listing, bytes.size());
        content += bytes;
    }
    const std::uint64_t fileLength = kContent + content.size();

    std::string out;
    out += "ITSF";
    put32(out, 3);     // version
    put32(out, 0x60);  // header length
    put32(out, 1);
    put32(out, 0);      // time stamp
    put32(out, 0x409);  // language
    out += guid1;
    out += guid2;
    put64(out, 0x60);  // section 0: offset, length
    put64(out, 0x18);
    put64(out, kDirectory);  // directory: offset, length
    put64(out, 0x54 + kChunk);
    put64(out, kContent);
    // Section 0: the file's length.
    put32(out, 0x1FE);
    put32(out, 0);
    put64(out, fileLength);
    put32(out, 0);
    put32(out, 0);
    // The directory header: one listing chunk, no index.
    out += "ITSP";
    put32(out, 1);
    put32(out, 0x54);
    put32(out, 0x0A);
    put32(out, kChunk);
    put32(out, 2);           // density
    put32(out, 1);           // depth
    put32(out, 0xFFFFFFFF);  // no index chunk
    put32(out, 0);           // first listing chunk
    put32(out, 0);           // last listing chunk
    put32(out, 0xFFFFFFFF);
    put32(out, 1);  // chunks
    put32(out, 0x409);
    out += guid1;
    put32(out, 0x54);
    put32(out, 0xFFFFFFFF);
    put32(out, 0xFFFFFFFF);
    put32(out, 0xFFFFFFFF);
    // The listing chunk: its header, the entries, free space, and the count
    // of entries in its last two bytes.
    std::string chunk = "PMGL";
    put32(chunk, static_cast<std::uint32_t>(kChunk - 0x14 - listing.size()));
    put32(chunk, 0);
    put32(chunk, 0xFFFFFFFF);
    put32(chunk, 0xFFFFFFFF);
    chunk += listing;
    chunk.resize(kChunk - 2, '\0');
    chunk += static_cast<char>(entries.size() & 0xFF);
    chunk += static_cast<char>((entries.size() >> 8) & 0xFF);
    out += chunk;
    out += content;
    return out;
}

}  // namespace wadeway_test
