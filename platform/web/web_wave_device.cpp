// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/web_wave_device.h"

#include <utility>

#include "platform/web/page_bridge.h"
#include "platform/web/web_platform.h"

namespace platform::web {

namespace {

// A wave player whose commands become page calls keyed by its device id; open_ records whether the
// last Open or Close left a file open, and wait_ holds the wait setting until the next command.
class WebWaveDevice final : public WaveDevice {
  public:
    WebWaveDevice(const ProgramFolder& folder, std::string name, int id, WebPlatform& platform)
        : folder_(folder), name_(std::move(name)), id_(id), platform_(platform) {}
    // Closing on destruction stops whatever this player was sounding in the page.
    ~WebWaveDevice() override { page::soundClose(id_); }

    // The notify, shareable and device-type settings change nothing on the page.
    void setNotify(bool) override {}
    void setWait(bool on) override { wait_ = on; }
    void setShareable(bool) override {}
    void setDeviceType(const std::string&) override {}
    void setFileName(const std::string& path) override { fileName_ = path; }

    void command(const std::string& name) override {
        // The wait setting covers the next command only.
        const bool wait = std::exchange(wait_, false);
        // Only these two spellings of each command are recognised, and any other name does
        // nothing. The wait setting is still used up above, so a later Play does not wait because
        // of it.
        if (name == "Close" || name == "close") {
            page::soundClose(id_);
            open_ = false;
        } else if (name == "Open" || name == "open") {
            // The previous sound is closed first, so a second Open replaces it rather than adding
            // to it. With no file name set, the player stays closed and a later Play is ignored.
            page::soundClose(id_);
            open_ = !fileName_.empty();
            if (open_) {
                page::soundOpen(id_, folder_.resolve(fileName_).string());
            }
        } else if (name == "Play" || name == "play") {
            if (!open_) {
                return;
            }
            page::soundPlay(id_);
            // The wait runs the platform's events until the page reports this player's id as
            // ended, so timers and user input keep being handled meanwhile.
            if (wait) {
                platform_.waitForSoundEnd(id_);
            }
        } else if (name == "Stop" || name == "stop") {
            page::soundStop(id_);
        }
    }

  private:
    const ProgramFolder& folder_;
    std::string name_;
    int id_;
    WebPlatform& platform_;
    std::string fileName_;
    bool wait_ = false;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<WaveDevice> createWebWaveDevice(const ProgramFolder& folder, std::string playerName,
                                                int deviceId, WebPlatform& platform) {
    return std::make_unique<WebWaveDevice>(folder, std::move(playerName), deviceId, platform);
}

}  // namespace platform::web
