// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/picture_reader.h"

#include <utility>

#include "platform/qt/qt_conversions.h"

namespace platform::qt {

PictureReader::~PictureReader() {
    // Joining here keeps a running reader from outliving this object. Destroying a std::thread
    // that is still joinable would end the program.
    finishReading();
}

void PictureReader::finishReading() {
    if (reader_.joinable()) {
        reader_.join();
    }
}

void PictureReader::readAhead(const std::vector<std::string>& names) {
    // One reader at a time: the pictures of an earlier call are read first.
    finishReading();
    std::vector<std::pair<QString, std::promise<QImage>>> work;
    for (const std::string& name : names) {
        // Empty names, and names already waiting in `ahead_`, are skipped, so each name has at
        // most one pending future.
        if (name.empty() || ahead_.contains(name)) {
            continue;
        }
        std::promise<QImage> promise;
        ahead_.emplace(name, promise.get_future());
        work.emplace_back(toQString(name), std::move(promise));
    }
    if (work.empty()) {
        return;
    }
    // The thread owns the promises. Each set_value makes the matching future in `ahead_` ready, in
    // list order.
    reader_ = std::thread([work = std::move(work)]() mutable {
        for (auto& [path, promise] : work) {
            promise.set_value(QImage(path));
        }
    });
}

QImage PictureReader::picture(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    const auto ahead = ahead_.find(name);
    if (ahead == ahead_.end()) {
        return QImage(toQString(name));
    }
    // get() waits until the reader has decoded this picture. Erasing the entry makes a later call
    // read the picture afresh.
    QImage image = ahead->second.get();
    ahead_.erase(ahead);
    return image;
}

}  // namespace platform::qt
