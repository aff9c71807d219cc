// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <string>
#include <thread>

namespace wadeway_test {

// A named pipe that a thread fills with `total` bytes of `pattern` repeated,
// for as long as a reader takes them. It tells how much the reader took
// before it closed the pipe, which shows whether a reader stops at a limit or
// reads the whole input first.
class FedFifo {
  public:
    FedFifo(std::filesystem::path path, std::string pattern, std::size_t total)
        : path_(std::move(path)), pattern_(std::move(pattern)), total_(total) {
        std::signal(SIGPIPE, SIG_IGN);  // a reader that stops early must not end the test
        if (::mkfifo(path_.c_str(), 0600) == 0) {
            feeder_ = std::thread([this] { feed(); });
        }
    }
    ~FedFifo() {
        finish();
        std::filesystem::remove(path_);
    }
    FedFifo(const FedFifo&) = delete;
    FedFifo& operator=(const FedFifo&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Bytes the pipe accepted (at most one pipe buffer more than the reader
    // took). Call once the reader is done.
    std::size_t fed() {
        finish();
        return fed_;
    }

  private:
    void feed() {
        // Opening without blocking fails until the reader has opened its end.
        int fd = -1;
        while (fd < 0 && !stop_) {
            fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                std::this_thread::yield();
            }
        }
        if (fd < 0) {
            return;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        std::string block;
        while (block.size() < 65536) {
            block += pattern_;
        }
        while (fed_ < total_) {
            const std::size_t want = std::min(block.size(), total_ - fed_);
            const ssize_t n = ::write(fd, block.data(), want - want % pattern_.size());
            if (n <= 0) {
                break;  // the reader closed the pipe
            }
            fed_ += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }

    // Joins the feeder, which gives up waiting for a reader that never came.
    void finish() {
        stop_ = true;
        if (feeder_.joinable()) {
            feeder_.join();
        }
    }

    std::filesystem::path path_;
    std::string pattern_;
    std::size_t total_;
    std::size_t fed_ = 0;
    std::atomic<bool> stop_{false};
    std::thread feeder_;
};

}  // namespace wadeway_test
