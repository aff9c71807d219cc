#include "platform/wave_player.h"

#include <utility>

namespace platform {

MultimediaControl::MultimediaControl(std::string name, std::unique_ptr<WaveDevice> device, TwipsRect rect)
    : Control(ControlKind::MultimediaControl, std::move(name), rect), device_(std::move(device)) {
    Control::setVisible(false);
}

void MultimediaControl::setFileName(std::string path) {
    fileName_ = std::move(path);
    device_->setFileName(fileName_);
}

}  // namespace platform
