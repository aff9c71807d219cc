// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/line_reading.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>

#include "platform/files/regular_file.h"
#include "platform/text/translation.h"

namespace platform {

namespace {

// `what` is a translated pattern: %1 the file, %2 the system's reason.
std::string describeErrno(const std::string& what, const std::filesystem::path& path, int err) {
    return fill(what, {path.string(), std::strerror(err)});
}

// Finds the line ends in a file's blocks and hands the lines to a sink. Until
// the first CR LF, a lone LF ends a line too; should a CR LF follow one, every
// line found so far may be wrong and the read starts again in the form with
// CR LF. A refusal before that stands: the file has passed its limit in the
// only form it has shown so far, and reading on through a huge or endless file
// for a CR LF that might change that is what the limit is there to avoid.
class LineSplitter {
  public:
    enum class Step { Continue, Refused, Restart, TooLong };

    // A line of more than `maxLineBytes` ends the read as TooLong once its
    // bytes up to the limit have gone to the sink.
    explicit LineSplitter(LineSink& sink, std::size_t maxLineBytes = kNoLineLimit)
        : sink_(sink), maxLineBytes_(maxLineBytes) {}

    Step feed(std::string_view block) {
        const char* p = block.data();
        const char* const end = p + block.size();
        if (afterCr_ && p < end) {
            afterCr_ = false;
            if (*p == '\n') {
                ++p;
                if (crLfSeen() == Step::Restart) {
                    return Step::Restart;
                }
            }
        }
        const char* cr = nullptr;  // the next CR at or after p, or end
        const char* lf = nullptr;  // the next LF at or after p, or end
        while (p < end) {
            if (cr == nullptr || cr < p) {
                cr = find(p, end, '\r');
            }
            const char* stop = cr;
            if (!crLf_) {
                if (lf == nullptr || lf < p) {
                    lf = find(p, end, '\n');
                }
                stop = std::min(cr, lf);
            }
            if (stop == end) {
                open_ = true;
                return take(p, end, false);
            }
            open_ = false;
            if (const Step step = take(p, stop, true); step != Step::Continue) {
                return step;
            }
            p = stop + 1;
            if (*stop == '\n') {
                loneLf_ = true;
            } else if (p == end) {
                afterCr_ = true;
            } else if (*p == '\n') {
                ++p;
                if (crLfSeen() == Step::Restart) {
                    return Step::Restart;
                }
            }
        }
        return Step::Continue;
    }

    // The end of the bytes: a last line without an end still counts.
    bool finish() { return !open_ || sink_.take({}, true); }

    void restartAsCrLf() {
        sink_.restart();
        crLf_ = true;
        loneLf_ = false;
        afterCr_ = false;
        open_ = false;
        lineBytes_ = 0;
    }

  private:
    // Hands the bytes from `from` to `to` to the sink as the next piece of
    // the current line. Past the line limit, the bytes up to it still go,
    // so that a refusal of the sink's own, earlier in the file, comes first.
    Step take(const char* from, const char* to, bool ends) {
        const auto n = static_cast<std::size_t>(to - from);
        const std::size_t room = maxLineBytes_ - lineBytes_;
        if (n > room) {
            if (room > 0 && !sink_.take({from, room}, false)) {
                return Step::Refused;
            }
            return Step::TooLong;
        }
        lineBytes_ = ends ? 0 : lineBytes_ + n;
        return sink_.take({from, n}, ends) ? Step::Continue : Step::Refused;
    }

    static const char* find(const char* from, const char* end, char c) {
        const void* at = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return at != nullptr ? static_cast<const char*>(at) : end;
    }

    Step crLfSeen() {
        if (!crLf_) {
            if (loneLf_) {
                return Step::Restart;
            }
            crLf_ = true;  // every line so far ended at a lone CR, the same in both forms
        }
        return Step::Continue;
    }

    LineSink& sink_;
    bool crLf_ = false;     // the file holds a CR LF: a lone LF is part of its line
    bool loneLf_ = false;   // a lone LF has ended a line
    bool afterCr_ = false;  // the last block ended with a CR that ended a line
    bool open_ = false;     // bytes of a line without its end have gone to the sink

    std::size_t maxLineBytes_ = kNoLineLimit;
    std::size_t lineBytes_ = 0;  // bytes of the current line so far
};

// Keeps the lines, refusing the file once it has more than `maxLines`.
class LineCollector final : public LineSink {
  public:
    explicit LineCollector(std::size_t maxLines) : maxLines_(maxLines) {}

    bool take(std::string_view piece, bool ends) override {
        if (lines_.size() >= maxLines_) {
            return false;  // any piece starts one more line
        }
        if (!ends) {
            pending_.append(piece);
        } else if (pending_.empty()) {
            lines_.emplace_back(piece);
        } else {
            pending_.append(piece);
            lines_.push_back(std::move(pending_));
            pending_.clear();
        }
        return true;
    }
    void restart() override {
        lines_.clear();
        pending_.clear();
    }
    std::vector<std::string> release() { return std::move(lines_); }

    // Room for the lines of a file of `bytes` bytes at a guess of a short
    // line's length, never more than the limit allows: the store is then
    // made once instead of grown (and copied) step by step.
    void expectBytes(std::uintmax_t bytes) {
        constexpr std::uintmax_t kShortLine = 8;
        lines_.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(bytes / kShortLine + 1, maxLines_)));
    }

  private:
    std::size_t maxLines_;
    std::vector<std::string> lines_;
    std::string pending_;
};

}  // namespace

std::vector<std::string> splitLines(std::string_view bytes) {
    LineCollector collector(kNoLineLimit);
    streamTextLines(bytes, collector);
    return collector.release();
}

TextReadOutcome streamTextLines(std::string_view bytes, LineSink& sink) {
    LineSplitter splitter(sink);
    for (;;) {
        switch (splitter.feed(bytes)) {
            case LineSplitter::Step::Continue:
                return splitter.finish() ? TextReadOutcome::Read : TextReadOutcome::Refused;
            case LineSplitter::Step::Refused:
            case LineSplitter::Step::TooLong:
                return TextReadOutcome::Refused;
            case LineSplitter::Step::Restart:
                splitter.restartAsCrLf();
                break;
        }
    }
}

TextStreamResult streamTextLines(const std::filesystem::path& path, LineSink& sink,
                                 const TextLimits& limits) {
    TextStreamResult result;
    RegularFile file = RegularFile::open(path);
    if (!file.ok()) {
        result.error =
            file.notAFile()
                ? fill(tr("Cannot read \"%1\": it is %2, not a file"), {path.string(), file.reason()})
                : describeErrno(tr("Cannot open \"%1\": %2"), path, file.errorNumber());
        return result;
    }
    const auto refuseAsTooLarge = [&] {
        result.outcome = TextReadOutcome::Refused;
        result.error =
            "\"" + path.string() + "\" is larger than " + std::to_string(limits.fileBytes) + " bytes";
        return result;
    };
    if (file.size() > limits.fileBytes) {
        return refuseAsTooLarge();
    }
    try {
        LineSplitter splitter(sink, limits.lineBytes);
        // Left uninitialised, as each read fills what is used of it.
        const std::unique_ptr<char[]> buffer(new char[kTextReadBlock]);
        std::uintmax_t taken = 0;  // bytes read since the first, to hold the file to its limit as it grows
        for (;;) {
            const ssize_t n = ::read(file.fd(), buffer.get(), kTextReadBlock);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                result.error = describeErrno(tr("Cannot read \"%1\": %2"), path, errno);
                return result;
            }
            if (n == 0) {
                result.outcome = splitter.finish() ? TextReadOutcome::Read : TextReadOutcome::Refused;
                return result;
            }
            taken += static_cast<std::uintmax_t>(n);
            if (taken > limits.fileBytes) {
                return refuseAsTooLarge();
            }
            switch (splitter.feed({buffer.get(), static_cast<std::size_t>(n)})) {
                case LineSplitter::Step::Continue:
                    break;
                case LineSplitter::Step::Refused:
                    result.outcome = TextReadOutcome::Refused;
                    return result;
                case LineSplitter::Step::TooLong:
                    result.outcome = TextReadOutcome::Refused;
                    result.error = fill(tr("\"%1\" has a line longer than %2 bytes"),
                                        {path.string(), std::to_string(limits.lineBytes)});
                    return result;
                case LineSplitter::Step::Restart:
                    if (::lseek(file.fd(), 0, SEEK_SET) != 0) {
                        result.error = describeErrno(tr("Cannot read \"%1\": %2"), path, errno);
                        return result;
                    }
                    taken = 0;
                    splitter.restartAsCrLf();
                    break;
            }
        }
    } catch (const std::bad_alloc&) {
        result.error = describeErrno(tr("Cannot read \"%1\": %2"), path, ENOMEM);
    } catch (const std::length_error&) {
        result.error = describeErrno(tr("Cannot read \"%1\": %2"), path, ENOMEM);
    }
    return result;
}

TextReadResult readTextLines(const std::filesystem::path& path, std::size_t maxLines) {
    TextReadResult result;
    LineCollector collector(maxLines);
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(path, ec); !ec) {
        collector.expectBytes(size);
    }
    // A caller that sets no line limit reads a file of its own making and
    // takes it whole, as long as its lines are.
    TextLimits limits{kNoLineLimit, kNoByteLimit};
    if (maxLines != kNoLineLimit) {
        limits.lineBytes = kMaxLineBytes;
        limits.fileBytes = static_cast<std::uintmax_t>(maxLines) * kMaxAverageLineBytes;
    }
    auto streamed = streamTextLines(path, collector, limits);
    switch (streamed.outcome) {
        case TextReadOutcome::Read:
            result.lines = collector.release();
            result.ok = true;
            break;
        case TextReadOutcome::Refused:
            if (!streamed.error.empty()) {
                result.error = std::move(streamed.error);  // a byte limit, not the line count
                break;
            }
            result.tooManyLines = true;
            result.error.append("\"").append(path.string()).append("\" has more than ");
            result.error.append(std::to_string(maxLines)).append(" lines");
            break;
        case TextReadOutcome::Failed:
            result.error = std::move(streamed.error);
            break;
    }
    return result;
}

}  // namespace platform
