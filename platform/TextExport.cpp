#include "platform/TextExport.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {

class FileHandle final {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Get() const { return fd_; }
    // Closes now and tells whether the system accepted the close.
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 || errno == EINTR;
    }

private:
    int fd_;
};

std::string FullPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.string();
}

[[noreturn]] void ThrowCreateError(const std::string& path, int code)
{
    throw std::runtime_error("Cannot create file \"" + FullPath(path) + "\". "
                             + TrimSystemDescription(std::strerror(code)));
}

[[noreturn]] void ThrowWriteError()
{
    throw std::runtime_error("Stream write error");
}

}  // namespace

std::string TrimSystemDescription(std::string_view description)
{
    std::size_t length = description.size();
    while (length > 0) {
        const auto c = static_cast<unsigned char>(description[length - 1]);
        if (c > ' ' && c != '.')
            break;
        --length;
    }
    return std::string(description.substr(0, length));
}

void SaveToFile(const std::vector<std::string>& items, const std::string& path)
{
    FileHandle file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (file.Get() < 0)
        ThrowCreateError(path, errno);
    // Lock before cutting, so that a file another holder has open keeps its
    // content.
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 || ::ftruncate(file.Get(), 0) != 0)
        ThrowCreateError(path, errno);

    std::size_t total = 0;
    for (const std::string& item : items)
        total += item.size() + 2;
    std::string text;
    text.reserve(total);
    for (const std::string& item : items) {
        text += item;
        text += "\r\n";
    }

    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(file.Get(), data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            ThrowWriteError();
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // A refused close can mean data that never reached the disk.
    if (!file.Close())
        ThrowWriteError();
}

void IgnoreFileSizeSignal()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace platform
