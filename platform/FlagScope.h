// Sets a flag for the lifetime of a scope and restores its old value; the
// controls use it to tell their own changes from the user's.
#pragma once

namespace platform {

class FlagScope final {
public:
    explicit FlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = old_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool old_;
};

}  // namespace platform
