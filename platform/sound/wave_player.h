// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "platform/ui/controls.h"

namespace platform {

// The device behind a wave player. It receives every setting and command in
// the order the program gives them. A failed command leaves the device silent
// and reports nothing.
class WaveDevice {
  public:
    virtual ~WaveDevice() = default;
    virtual void setNotify(bool on) = 0;
    // Covers the next command only.
    virtual void setWait(bool on) = 0;
    virtual void setShareable(bool on) = 0;
    virtual void setDeviceType(const std::string& type) = 0;
    virtual void setFileName(const std::string& path) = 0;
    // "Close", "Open", "Play", "Stop" (also "stop").
    virtual void command(const std::string& name) = 0;
};

// An invisible wave player on a window: the settings are written by name and
// never read back, except the file name, which a program may keep from the
// window's design or a settings file.
//
// The player of an unloaded window is silent: its window closed it, and no
// setting or command reaches the device until the window is loaded again. A
// file name set meanwhile is kept and given to the device before its next
// command.
class MultimediaControl final : public Control {
  public:
    MultimediaControl(std::string name, std::unique_ptr<WaveDevice> device, TwipsRect rect = {});

    void setNotify(bool on);
    void setWait(bool on);
    void setShareable(bool on);
    void setDeviceType(const std::string& type);
    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string path);
    void setCommand(const std::string& name);
    // Its window's unload closes it, which ends its sound.
    void windowUnloading() override;

    // The play sequence every sound of the programs uses: completion notice
    // off, wait on (it covers the "Close" only), not shareable, "WaveAudio",
    // the file name when one is given, then "Close", "Open", "Play". The
    // "Close" first cuts whatever this player was sounding.
    void playSequence(const std::string* fileName = nullptr);

    WaveDevice& device() { return *device_; }

  private:
    // The device, unless the window is unloaded; brought up to date with a
    // file name that was set while it was not reachable.
    WaveDevice* reachableDevice();

    std::unique_ptr<WaveDevice> device_;
    std::string fileName_;
    bool fileNamePending_ = false;
};

}  // namespace platform
