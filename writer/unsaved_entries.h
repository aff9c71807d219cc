// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/ui/controls.h"

namespace quizscribe {

class Form1;

// What a writer holds that no file has yet: the entries of its list and the
// texts in its three boxes.
struct UnsavedEntries {
    // As in the writer's lists: slot 0 is never filled.
    std::vector<std::string> keys = std::vector<std::string>(1);
    std::vector<std::string> questions = std::vector<std::string>(1);
    std::vector<std::string> answers = std::vector<std::string>(1);
    // The key, question and answer boxes, as typed (UTF-8).
    std::array<std::string, 3> boxes;

    bool empty() const;
};

// The lines that keep `form`'s unsaved work: a heading, the three boxes, then
// each entry's key, question and answer.
std::vector<std::string> unsavedEntryLines(const Form1& form);
// Reads lines written by unsavedEntryLines. False for lines it did not
// write (cut short, another file, more entries than a list holds).
bool readUnsavedEntries(const std::vector<std::string>& lines, UnsavedEntries& kept);
// Puts kept work back into the writer, in place of its list and boxes.
void restoreUnsavedEntries(const UnsavedEntries& kept, Form1& form);
// A short text that changes whenever the unsaved work may have changed: the
// number of entries and the boxes.
std::string unsavedState(const Form1& form);
// Whether `form` holds anything a closed window would lose: an entry in its
// list, or a question or an answer in its boxes. A key alone is no work: it
// stays in its box after every ENTER and every save.
bool holdsUnsavedWork(const Form1& form);

// How long typing must pause before the boxes are kept.
inline constexpr std::int32_t kKeepAfterTypingMs = 700;

// Where the writer runs decides how the offer back speaks of the place.
enum class KeptIn { ThisComputer, ThisBrowser };

// Keeps a writer's unsaved work in a file of its own as it changes, so that
// a crash, a closed window or a closed tab loses nothing typed, and offers it
// back at the next start. The file is replaced atomically, never left half
// written; it is gone once nothing is unsaved (after a save, or a Quit the
// teacher confirmed).
class EntryKeeper {
  public:
    EntryKeeper(Form1& form, platform::Platform& platform, std::filesystem::path file, KeptIn place);
    ~EntryKeeper();

    // At the start: asks whether to take back what the file keeps; a file
    // that holds nothing, or that this program did not write, is removed.
    void offerBack();
    // After a change of the list or of a box. A new or removed entry is
    // kept at once; typing in a box is kept once it pauses, so that a fast
    // typist does not wait on the disk at every key.
    void changed();
    // Writes what typing left pending now: the window is closing.
    void flush();
    // Nothing is unsaved any more: the file goes.
    void forget();

    const std::filesystem::path& file() const { return file_; }
    // How long typing must rest before the boxes are kept; 0 keeps them at
    // every change (a browser's storage costs no wait on a disk).
    std::int32_t typingPauseMs = kKeepAfterTypingMs;
    // Called after the file was written or removed (the browser copies it
    // into its storage then).
    std::function<void()> onKept;

  private:
    void keep();

    Form1& form_;
    platform::Platform& platform_;
    std::filesystem::path file_;
    KeptIn place_ = KeptIn::ThisComputer;
    // What was last written: the number of entries and the boxes.
    std::string keptState_;
    std::size_t keptCount_ = 0;
    std::unique_ptr<platform::Timer> pause_;
};

}  // namespace quizscribe
