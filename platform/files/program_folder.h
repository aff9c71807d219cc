// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The program folder: where the fixed program paths of the game and the
// writer ("C:\Program Files\Wadeway\sound files\Ding.wav") live on this
// machine. On the desktop each kind of file goes where users and the
// desktop look for it (see Places); tests and tools keep everything in one
// folder of their own.
class ProgramFolder {
  public:
    struct Places {
        std::filesystem::path settings;   // wadeway.ini: $XDG_CONFIG_HOME/wadeway
        std::filesystem::path userData;   // the user's own sounds and help: $XDG_DATA_HOME/wadeway
        std::filesystem::path installed;  // the installed defaults: /usr/share/wadeway
        std::filesystem::path questions;  // question files: <documents folder>/Wadeway
    };

    // Every kind of file in the one folder `root`.
    explicit ProgramFolder(std::filesystem::path root);
    explicit ProgramFolder(Places places);

    // The places of the user running the program, from the XDG variables
    // and the desktop's documents folder; `installed` is where the defaults are.
    static Places userPlaces(const std::filesystem::path& installed);

    // $XDG_DATA_HOME/wadeway, or ~/.local/share/wadeway: the user's own data,
    // and the one folder that held everything in the earlier layout.
    static std::filesystem::path defaultRoot();

    // $XDG_STATE_HOME/wadeway, or ~/.local/state/wadeway: what a program
    // keeps for itself between runs (the writer's unsaved entries).
    static std::filesystem::path stateFolder();

    // The desktop's documents folder as `xdg-user-dir DOCUMENTS` names it
    // (from user-dirs.dirs, in the user's language), else ~/Documents.
    static std::filesystem::path documentsFolder();

    const std::filesystem::path& root() const { return places_.userData; }
    const Places& places() const { return places_; }

    // Maps a path that names the program's own install folder
    // ("c:\program files\wadeway\...", any letter case, either slash) to the
    // file where that kind of file lives here, matching each component
    // without regard to letter case against what exists on disk (a component
    // that does not exist keeps the spelling given):
    //   the folder itself            -> the question files' folder
    //   wadeway.ini                  -> the settings folder
    //   any other file in the folder -> the question files' folder
    //   a file in a subfolder        -> the user's data folder when the user
    //                                   has that file, else the installed one
    // A settings or question file found only where the earlier layout kept
    // it (the user's data folder) is used from there. Any other path is
    // returned as it stands.
    std::filesystem::path resolve(const std::string& path) const;

    // Where the installed defaults are for a program in `programDir`: the
    // share folder beside an installed program, the source tree's data folder
    // for a program run from its build folder, or the configured install
    // location, whichever exists first (the last one if none does).
    static std::filesystem::path findDefaults(const std::filesystem::path& programDir,
                                              const std::filesystem::path& sourceData,
                                              const std::filesystem::path& configuredData);

    // Readies the places at a program's start: moves the settings file of
    // the earlier layout into the settings folder (once), seeds the settings
    // file from the installed template when there is none, and makes the
    // question files' folder, the first time, with the earlier layout's
    // question files and the installed samples in it. Returns a line for
    // the user for each thing it did that the user should know about.
    std::vector<std::string> settle() const;

    // Copies every file under `defaults` that the user's data folder lacks,
    // creating folders as needed; never overwrites a file that is there (a
    // program folder kept in one place, as the browser keeps it in its
    // storage). Returns the relative paths it copied.
    std::vector<std::filesystem::path> fillFrom(const std::filesystem::path& defaults) const;

  private:
    Places places_;
};

}  // namespace platform
