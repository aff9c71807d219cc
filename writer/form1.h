// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/program_folder.h"
#include "platform/platform.h"
#include "platform/sound/wave_player.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"
#include "writer/question_writer.h"
#include "writer/unsaved_entries.h"

namespace quizscribe {

class Form2;
class ReportWindow;

// The writer's entry window: it collects key, question and answer entries in
// memory and saves them, sorted by key, into a question file. It owns its
// controls and the writer's variables under their given names.
class Form1 final : public platform::Window {
  public:
    Form1(platform::Platform& platform, const platform::ProgramFolder& folder, KeyOrder keyOrder);
    ~Form1() override;

    // --- Controls, in drawing order.
    platform::Label& Label4;
    platform::TextBox& Text4;  // key
    platform::Label& Label2;
    platform::TextBox& Text1;  // question
    platform::Label& Label3;
    platform::TextBox& Text2;  // answer
    platform::Button& btnStore;
    platform::Button& btnFiles;
    platform::Button& btnQuit;
    platform::Button& btnHelp;
    platform::Label& Label1;  // the ding reminder
    platform::MultimediaControl& MMControl1;
    // The common dialog's settings; it keeps the last chosen file name, which
    // the next dialog offers.
    platform::OpenDialogRequest CommonDialog1;

    // The menu bar above the client area: checking a file before the lesson
    // and trading questions with a spreadsheet.
    platform::MenuItem& mnuFile;
    platform::MenuItem& mnuCheck;
    platform::MenuItem& mnuImport;
    platform::MenuItem& mnuExport;

    // --- The writer's variables. Slot 0 of the lists is never filled; the
    // entries are in slots 1 to EntryCount, and the lists have exactly
    // EntryCount + 1 slots. Typed texts are kept as the bytes the file gets.
    std::vector<std::string> EntryKeys = std::vector<std::string>(1);
    std::vector<std::string> EntryQuestions = std::vector<std::string>(1);
    std::vector<std::string> EntryAnswers = std::vector<std::string>(1);
    std::int16_t EntryCount = 0;
    bool DingArmed = false;
    bool WorkSaved = false;

    // The help window, shown by "Help and Instructions".
    Form2& helpWindow() { return *form2_; }
    // The window that shows a check or an import report.
    ReportWindow& reportWindow() { return *report_; }

    // Keeps the unsaved work in `file` from now on (see EntryKeeper); the
    // program's main offers back what the file holds once the window is up.
    EntryKeeper& keepUnsavedWorkIn(std::filesystem::path file, KeptIn place);

    // --- Handlers.
    void Form_Load();
    void btnStore_Click();
    void Text2_Change();
    void Text1_Change();
    void Text4_Change();
    void btnQuit_Click();
    void btnFiles_Click();
    void btnHelp_Click();
    void mnuCheck_Click();
    void mnuImport_Click();
    void mnuExport_Click();

  private:
    // The entries of one save, worked on apart from the window's lists, so
    // that a save that does not complete leaves them exactly as they were.
    struct SaveWork {
        std::vector<std::string> keys;
        std::vector<std::string> questions;
        std::vector<std::string> answers;
    };

    // Adds one entry (the bytes the file gets) to the list, as ENTER does.
    void storeEntry(Entry entry);

    void Insert(SaveWork& work);
    void Write(SaveWork& work);
    // Shows the Open dialog with `title` for a file the save reads or writes
    // (`access`); false when the user cancels.
    bool chooseFile(const std::string& title, platform::FileAccess access);
    // An Open dialog of the menu's commands for an existing file: `request`
    // keeps the file chosen last; empty when the user cancels.
    // `largestFile`: the most the command reads of the file.
    std::string chooseFor(platform::OpenDialogRequest& request, const std::string& title,
                          const std::string& filter, const char* defaultExt, std::uintmax_t largestFile);
    void returnedToProgram();
    // The list or a box changed: the keeper keeps it.
    void workChanged();
    void saveFailed(const std::string& what, const std::string& error);

    platform::Platform& platform_;
    KeyOrder keyOrder_;
    std::unique_ptr<Form2> form2_;
    std::unique_ptr<ReportWindow> report_;
    platform::OpenDialogRequest checkDialog_;
    platform::OpenDialogRequest importDialog_;
    platform::OpenDialogRequest exportDialog_;
    std::unique_ptr<EntryKeeper> keeper_;
};

}  // namespace quizscribe
