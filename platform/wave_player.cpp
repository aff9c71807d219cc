// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wave_player.h"

#include <utility>

namespace platform {

MultimediaControl::MultimediaControl(std::string name, std::unique_ptr<WaveDevice> device, TwipsRect rect)
    : Control(ControlKind::MultimediaControl, std::move(name), rect), device_(std::move(device)) {
    // The base class setter is called directly, so the control starts hidden whatever this class
    // does with visibility.
    Control::setVisible(false);
}

void MultimediaControl::setFileName(std::string path) {
    fileName_ = std::move(path);
    device_->setFileName(fileName_);
}

// The device settings and file name come before Open so that Open uses them. Close first lets an
// already open device start fresh. A null fileName keeps the file set earlier.
void MultimediaControl::playSequence(const std::string* fileName) {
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
