// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace platform {

// A value, or the reason there is none: by default in words for a message,
// at the component boundary a Status with its code. Every layer may include
// it, so that "it worked, or why not" has one shape in the programs.
template <class T, class Reason = std::string>
class Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    // Where the value is itself of the reason's type, say failure() instead.
    Result(Reason why)
        requires(!std::is_same_v<T, Reason>)
        : why_(std::move(why)) {}
    static Result failure(Reason why) {
        Result r{std::in_place};
        r.why_ = std::move(why);
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Why there is no value; empty where there is one.
    const Reason& error() const { return why_; }
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }

  private:
    explicit Result(std::in_place_t) {}

    std::optional<T> value_;
    Reason why_{};
};

// Something done, or the reason it was not.
template <class Reason>
class Result<void, Reason> {
  public:
    Result(Reason why) : why_(std::move(why)), ok_(false) {}
    static Result success() { return Result(); }
    static Result failure(Reason why) { return Result(std::move(why)); }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok(); }
    const Reason& error() const { return why_; }

  private:
    Result() = default;

    Reason why_{};
    bool ok_ = true;
};

}  // namespace platform
