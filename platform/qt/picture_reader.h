// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace platform::qt {

// Reads the pictures of picture boxes, named as a box names them: a resource
// such as ":/pictures/banner.jpg", or a file.
//
// The pictures of a program's first window (the game's splash) can be read
// ahead, on a thread of their own, while the program connects to the display,
// loads its settings and makes its windows: decoding them is most of what
// that window costs to build, and the window then takes them decoded.
class PictureReader {
  public:
    PictureReader() = default;
    // Waits for a reading ahead that is still under way.
    ~PictureReader();
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    // Starts reading these pictures, one after the other in this order, on a
    // thread of their own.
    void readAhead(const std::vector<std::string>& names);
    // The picture: the one read ahead, which is then let go (a second call
    // reads it again), or read now. A null image when it cannot be read.
    QImage picture(const std::string& name);

  private:
    void finishReading();

    std::map<std::string, std::future<QImage>> ahead_;
    std::thread reader_;
};

}  // namespace platform::qt
