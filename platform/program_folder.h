#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The program folder: where the fixed program paths of the game and the
// writer ("C:\Program Files\Wadeway\sound files\Ding.wav") live on this
// machine. On Linux it is $XDG_DATA_HOME/wadeway (~/.local/share/wadeway by
// default); tests point it at a temporary folder.
class ProgramFolder {
  public:
    explicit ProgramFolder(std::filesystem::path root);

    // $XDG_DATA_HOME/wadeway, or ~/.local/share/wadeway.
    static std::filesystem::path defaultRoot();

    const std::filesystem::path& root() const { return root_; }

    // Maps a path that names the program's own install folder
    // ("c:\program files\wadeway\...", any letter case, either slash) to the
    // file inside the program folder, matching each component without regard
    // to letter case against what exists on disk (a component that does not
    // exist keeps the spelling given). Any other path is returned as it stands.
    std::filesystem::path resolve(const std::string& path) const;

    // Where the installed defaults are for a program in `programDir`: the
    // share folder beside an installed program, the source tree's data folder
    // for a program run from its build folder, or the configured install
    // location, whichever exists first (the last one if none does).
    static std::filesystem::path findDefaults(const std::filesystem::path& programDir,
                                              const std::filesystem::path& sourceData,
                                              const std::filesystem::path& configuredData);

    // Copies every file under `defaults` that the program folder lacks,
    // creating folders as needed; never overwrites a file that is there.
    // Returns the relative paths it copied.
    std::vector<std::filesystem::path> fillFrom(const std::filesystem::path& defaults) const;

  private:
    std::filesystem::path root_;
};

}  // namespace platform
