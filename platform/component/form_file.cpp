// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/component/form_file.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/files/atomic_save.h"
#include "platform/files/line_reading.h"
#include "platform/text/number_text.h"
#include "platform/text/translation.h"

namespace platform::com {

namespace {

// parseForm requires the first line to equal this text exactly, with nothing before or after it.
constexpr std::string_view kHeading = "Wadeway form 1";

// Escapes only the quote, backslash, CR and LF, the four escapes Words::quoted undoes; a tab or
// any other byte is copied unchanged. Example: a"b becomes "a\"b".
std::string quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// The string is built from the end pointer toChars returns, so no terminator is written or needed.
std::string number(float v) {
    char buffer[32];
    const auto end = platform::toChars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

// "Int32 3413", "Text \"M\"", or nothing for a value no bag holds.
std::optional<std::string> formatValue(const Variant& v) {
    switch (v.kind()) {
        case Variant::Kind::Bool:
            // A Bool is written as the 16-bit number it holds; parseValue reads it back as an
            // Int16 word into Bool16.
            return "Bool " + std::to_string(v.toBool()->value);
        case Variant::Kind::Int16:
            return "Int16 " + std::to_string(*v.toInt16());
        case Variant::Kind::Int32:
            return "Int32 " + std::to_string(*v.toInt32());
        case Variant::Kind::Single:
            return "Single " + number(*v.toSingle());
        case Variant::Kind::Text:
            return "Text " + quote(*v.toText());
        // The seven fields are written in the order parseValue reads them back: name, size,
        // weight, italic, underline, strikethrough, charset. A null font yields nothing, so that
        // property is left out of the file.
        case Variant::Kind::Font: {
            const FontRef f = *v.toFont();
            if (f == nullptr) {
                return std::nullopt;
            }
            const FontDesc& d = f->value();
            return "Font " + quote(d.name) + " " + number(d.size) + " " + std::to_string(d.weight) + " " +
                   (d.italic ? "1" : "0") + " " + (d.underline ? "1" : "0") + " " +
                   (d.strikethrough ? "1" : "0") + " " + std::to_string(d.charset);
        }
        // An Empty value is not written; formatForm drops the entry.
        case Variant::Kind::Empty:
            break;
    }
    return std::nullopt;
}

// Reads the words of one line: bare words end at a blank, quoted ones at
// their closing quote.
class Words {
  public:
    explicit Words(std::string_view line) : rest_(line) {}

    // Skipping blanks first means trailing spaces or tabs still count as the end of the line.
    bool atEnd() {
        skipBlanks();
        return rest_.empty();
    }
    // Refuses to read a quoted item, so a bare word never starts with a quote. A word ends only at
    // a space; a tab inside a bare word stays part of it.
    std::optional<std::string> word() {
        skipBlanks();
        if (rest_.empty() || rest_.front() == '"') {
            return std::nullopt;
        }
        // find gives npos when no space follows; min clamps that to the rest's length, so the word
        // runs to the line's end.
        const std::size_t end = std::min(rest_.find(' '), rest_.size());
        std::string w(rest_.substr(0, end));
        rest_.remove_prefix(end);
        return w;
    }
    std::optional<std::string> quoted() {
        skipBlanks();
        if (rest_.empty() || rest_.front() != '"') {
            return std::nullopt;
        }
        std::string out;
        for (std::size_t i = 1; i < rest_.size(); ++i) {
            const char c = rest_[i];
            if (c == '"') {
                rest_.remove_prefix(i + 1);
                return out;
            }
            if (c == '\\' && i + 1 < rest_.size()) {
                const char e = rest_[++i];
                if (e == 'r') {
                    out += '\r';
                } else if (e == 'n') {
                    out += '\n';
                } else if (e == '"' || e == '\\') {
                    out += e;
                } else {
                    return std::nullopt;
                }
                continue;
            }
            out += c;
        }
        return std::nullopt;
    }
    // The whole word must be the number: "12x" is refused, and so is a value outside T's range,
    // such as "40000" for an int16, since from_chars then reports an error.
    template <class T>
    std::optional<T> integer() {
        const auto w = word();
        T v{};
        if (!w) {
            return std::nullopt;
        }
        const auto [end, error] = std::from_chars(w->data(), w->data() + w->size(), v);
        if (error != std::errc{} || end != w->data() + w->size()) {
            return std::nullopt;
        }
        return v;
    }
    // Same whole-word rule as integer, through platform::fromChars.
    std::optional<float> single() {
        const auto w = word();
        float v = 0;
        if (!w) {
            return std::nullopt;
        }
        const auto [end, error] = platform::fromChars(w->data(), w->data() + w->size(), v);
        if (error != std::errc{} || end != w->data() + w->size()) {
            return std::nullopt;
        }
        return v;
    }

  private:
    void skipBlanks() {
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t')) {
            rest_.remove_prefix(1);
        }
    }
    std::string_view rest_;
};

// An unknown type name, or a value that does not read as that type, gives nullopt, which parseForm
// reports for the key.
std::optional<Variant> parseValue(const std::string& type, Words& words) {
    if (type == "Bool") {
        const auto v = words.integer<std::int16_t>();
        return v ? std::optional<Variant>(Variant(Bool16(*v))) : std::nullopt;
    }
    if (type == "Int16") {
        const auto v = words.integer<std::int16_t>();
        return v ? std::optional<Variant>(Variant(*v)) : std::nullopt;
    }
    if (type == "Int32") {
        const auto v = words.integer<std::int32_t>();
        return v ? std::optional<Variant>(Variant(*v)) : std::nullopt;
    }
    if (type == "Single") {
        const auto v = words.single();
        return v ? std::optional<Variant>(Variant(*v)) : std::nullopt;
    }
    if (type == "Text") {
        auto v = words.quoted();
        return v ? std::optional<Variant>(Variant(std::move(*v))) : std::nullopt;
    }
    if (type == "Font") {
        FontDesc d;
        const auto name = words.quoted();
        const auto size = words.single();
        const auto weight = words.integer<std::int16_t>();
        const auto italic = words.integer<int>();
        const auto underline = words.integer<int>();
        const auto strikethrough = words.integer<int>();
        const auto charset = words.integer<std::int16_t>();
        // All seven fields are read before any is checked; one missing or bad field refuses the
        // whole font.
        if (!name || !size || !weight || !italic || !underline || !strikethrough || !charset) {
            return std::nullopt;
        }
        d.name = *name;
        d.size = *size;
        d.weight = *weight;
        d.italic = *italic != 0;
        d.underline = *underline != 0;
        d.strikethrough = *strikethrough != 0;
        d.charset = *charset;
        return Variant(std::make_shared<FontObject>(std::move(d)));
    }
    return std::nullopt;
}

Status badLine(std::size_t number, std::string_view why) {
    return Status::error(StatusCode::Failed, fill(tr("line %1: %2"), {std::to_string(number), why}));
}

}  // namespace

std::vector<std::string> formatForm(const std::vector<FormControl>& controls) {
    // The heading comes first; each control is a Begin line, its bag's entries indented four
    // spaces in the order entries() gives them, and End.
    std::vector<std::string> lines{std::string(kHeading)};
    for (const FormControl& c : controls) {
        lines.push_back("Begin " + c.classId.toString() + " " + c.name + " " + std::to_string(c.index) + " " +
                        number(c.left) + " " + number(c.top));
        for (const auto& [name, value] : c.bag.entries()) {
            if (const auto text = formatValue(value)) {
                lines.push_back("    " + name + " " + *text);
            }
        }
        lines.emplace_back("End");
    }
    return lines;
}

Result<std::vector<FormControl>> parseForm(const std::vector<std::string>& lines) {
    if (lines.empty() || lines.front() != kHeading) {
        return Status::error(StatusCode::Failed, tr("this is not a form file"));
    }
    std::vector<FormControl> controls;
    // True between a Begin line and its End; the lines between are property lines of the last
    // control pushed.
    bool inside = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t lineNumber = i + 1;
        Words words(lines[i]);
        // Blank lines and lines of only spaces and tabs are skipped both inside and outside a
        // block.
        if (words.atEnd()) {
            continue;
        }
        const auto first = words.word();
        // Only a line whose first item is quoted gets here.
        if (!first) {
            return badLine(lineNumber, tr("a name is missing"));
        }
        if (!inside) {
            if (*first != "Begin") {
                return badLine(lineNumber, tr("\"Begin\" expected"));
            }
            const auto id = words.word();
            const auto classId = id ? Guid::parse(*id) : std::nullopt;
            auto name = words.word();
            const auto index = words.integer<int>();
            const auto left = words.single();
            const auto top = words.single();
            // atEnd refuses any extra word after top.
            if (!classId || !name || !index || !left || !top || !words.atEnd()) {
                return badLine(lineNumber, tr("expected: Begin {class id} name index left top"));
            }
            controls.push_back(FormControl{*classId, std::move(*name), *index, *left, *top, {}});
            inside = true;
            continue;
        }
        // "End" has meaning only inside a block; outside one it fails as "Begin" expected.
        if (*first == "End") {
            if (!words.atEnd()) {
                return badLine(lineNumber, tr("nothing may follow \"End\""));
            }
            inside = false;
            continue;
        }
        // A property line is the key, its type and the value; the message names the key, e.g.
        // "Caption" for a Caption line whose text has no closing quote.
        const auto type = words.word();
        const auto value = type ? parseValue(*type, words) : std::nullopt;
        if (!value || !words.atEnd()) {
            return badLine(lineNumber, fill(tr("the value of %1 cannot be read"), {*first}));
        }
        // back() exists, since inside is only true after a Begin pushed a control.
        controls.back().bag.set(*first, *value);
    }
    // A file that ends inside a block gives no controls at all, not the ones read so far.
    if (inside) {
        return Status::error(StatusCode::Failed, tr("the last control has no \"End\""));
    }
    return controls;
}

Status writeFormFile(const std::filesystem::path& path, const std::vector<FormControl>& controls) {
    const platform::Result<void> written = replaceTextFile(path, formatForm(controls));
    // The file layer's error message becomes the status's message unchanged.
    return written.ok() ? Status::success() : Status::error(StatusCode::Failed, written.error());
}

Result<std::vector<FormControl>> readFormFile(const std::filesystem::path& path) {
    const TextReadResult read = readTextLines(path);
    if (!read.ok) {
        // The message is passed on without the path; DesignForm::open adds the path.
        return Status::error(StatusCode::Failed, read.error);
    }
    return parseForm(read.lines);
}

}  // namespace platform::com
