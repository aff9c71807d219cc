// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/wave_player.h"

#include <utility>

namespace platform {

// The player has nothing to show, so it starts hidden; the base class's setter is called by name.
MultimediaControl::MultimediaControl(std::string name, std::unique_ptr<WaveDevice> device, TwipsRect rect)
    : Control(ControlKind::MultimediaControl, std::move(name), rect), device_(std::move(device)) {
    Control::setVisible(false);
}

WaveDevice* MultimediaControl::reachableDevice() {
    // While the window is unloaded every setting and command is dropped, not queued; only a file
    // name outlives it, through setFileName.
    if (windowUnloaded()) {
        return nullptr;
    }
    // A name set while unloaded reaches the device before whichever setting or command first gets
    // through, so an "Open" after a reload uses the latest name.
    if (fileNamePending_) {
        fileNamePending_ = false;
        device_->setFileName(fileName_);
    }
    return device_.get();
}

void MultimediaControl::setNotify(bool on) {
    if (WaveDevice* device = reachableDevice()) {
        device->setNotify(on);
    }
}

void MultimediaControl::setWait(bool on) {
    if (WaveDevice* device = reachableDevice()) {
        device->setWait(on);
    }
}

void MultimediaControl::setShareable(bool on) {
    if (WaveDevice* device = reachableDevice()) {
        device->setShareable(on);
    }
}

void MultimediaControl::setDeviceType(const std::string& type) {
    if (WaveDevice* device = reachableDevice()) {
        device->setDeviceType(type);
    }
}

void MultimediaControl::setFileName(std::string path) {
    fileName_ = std::move(path);
    if (windowUnloaded()) {
        fileNamePending_ = true;
        return;
    }
    fileNamePending_ = false;
    device_->setFileName(fileName_);
}

void MultimediaControl::setCommand(const std::string& name) {
    if (WaveDevice* device = reachableDevice()) {
        device->command(name);
    }
}

void MultimediaControl::windowUnloading() {
    // This goes through reachableDevice, so the "Close" reaches the device only while
    // windowUnloaded() is still false.
    setCommand("Close");
}

void MultimediaControl::playSequence(const std::string* fileName) {
    // This first setting already flushes a pending file name; with no name given, the device keeps
    // the one it last received.
    setNotify(false);
    setWait(true);
    setShareable(false);
    setDeviceType("WaveAudio");
    if (fileName != nullptr) {
        setFileName(*fileName);
    }
    setCommand("Close");
    setCommand("Open");
    setCommand("Play");
}

}  // namespace platform
