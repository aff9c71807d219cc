// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/json_text.h"

#include "platform/text/encodings.h"

namespace platform {

// The bytes are decoded first, so the output is UTF-8 text. Only the quote, the backslash and
// bytes below 0x20 are escaped; every other decoded byte, including those from 0x80 up, is copied
// unchanged.
std::string jsonQuoted(std::string_view bytes) {
    const std::string text = decodeForDisplay(bytes);
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[u >> 4];
                    out += kHex[u & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string jsonQuotedList(const std::vector<std::string>& texts) {
    std::string list = "[";
    for (const std::string& text : texts) {
        // A size above 1 means an element already follows the bracket, so commas fall only between
        // elements. An empty vector gives "[]".
        if (list.size() > 1) {
            list += ',';
        }
        list += jsonQuoted(text);
    }
    return list + "]";
}

}  // namespace platform
