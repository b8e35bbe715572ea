#include "platform/TextExport.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// The new text's file until it takes the target's place; removed unless it
// did.
class TemporaryFile final {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    // Creates a file of a new name in folder (empty for the current one),
    // readable and writable as far as the umask allows, as a plain new file
    // would be. Returns the descriptor, or -1 with errno set.
    int Create(const std::string& folder, std::string_view stem)
    {
        static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
        std::random_device source;
        std::minstd_rand random(source());
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = folder + "." + std::string(stem) + ".";
            for (int i = 0; i < 8; ++i)
                name += kDigits[random() % (sizeof kDigits - 1)];
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
            if (fd >= 0) {
                path_ = std::move(name);
                return fd;
            }
            if (errno != EEXIST)
                return -1;
        }
        errno = EEXIST;
        return -1;
    }
    const std::string& Path() const { return path_; }
    void Committed() { path_.clear(); }

private:
    std::string path_;
};

bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const char32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < shortest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Messages are UTF-8, while a path or a system description is whatever bytes
// the system holds; bytes that are not UTF-8 are shown as Latin-1 rather
// than lost.
std::string MessageText(std::string_view bytes)
{
    if (IsUtf8(bytes))
        return std::string(bytes);
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::string FullPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.string();
}

[[noreturn]] void ThrowCreateErrorFor(const std::string& shownPath, int code)
{
    throw std::runtime_error("Cannot create file \"" + MessageText(shownPath) + "\". "
                             + MessageText(TrimSystemDescription(std::strerror(code))));
}

[[noreturn]] void ThrowCreateError(const std::string& path, int code)
{
    ThrowCreateErrorFor(FullPath(path), code);
}

[[noreturn]] void ThrowWriteError()
{
    throw std::runtime_error("Stream write error");
}

// The folder part of a path, with its final slash; empty for a bare name.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The most symbolic links the system follows in one path.
constexpr int kMaxLinks = 40;

// The file that path names once every symbolic link on the way is followed,
// so that the link itself stays a link. A chain longer than the system
// follows is refused as the system refuses it: replacing the link where our
// own walk stopped would write to a file that the path does not name.
std::string LinkTarget(const std::string& path)
{
    struct stat state {};
    if (::stat(path.c_str(), &state) != 0 && errno == ELOOP)
        ThrowCreateError(path, ELOOP);
    std::string target = path;
    for (int hop = 0;; ++hop) {
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(target.c_str(), buffer, sizeof buffer);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer)
            return target;
        if (hop == kMaxLinks)
            ThrowCreateError(path, ELOOP);
        const std::string link(buffer, static_cast<std::size_t>(length));
        target = link.front() == '/' ? link : FolderOf(target) + link;
    }
}

bool WriteAll(int fd, const std::string& text)
{
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string Joined(const std::vector<std::string>& items)
{
    std::size_t total = 0;
    for (const std::string& item : items)
        total += item.size() + 2;
    std::string text;
    text.reserve(total);
    for (const std::string& item : items) {
        text += item;
        text += "\r\n";
    }
    return text;
}

// A device or pipe cannot be replaced by a file; it takes the text in place,
// as it did before files were replaced whole.
void WriteInPlace(int fd, const std::string& text)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!WriteAll(fd, text))
        ThrowWriteError();
}

void SyncFolder(const std::string& folder)
{
    FileHandle handle(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.Get() >= 0)
        ::fsync(handle.Get());  // the rename is done; this only hastens it to the disk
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
    const std::string target = LinkTarget(path);

    // An existing file is opened for writing (never cut) only to learn that
    // it may be written and to hold its lock until it is replaced, so that a
    // file another holder has locked keeps its content.
    FileHandle existing(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat existingState {};
    if (existing.Get() >= 0) {
        if (::fstat(existing.Get(), &existingState) != 0 || ::flock(existing.Get(), LOCK_EX | LOCK_NB) != 0)
            ThrowCreateError(path, errno);
        if (!S_ISREG(existingState.st_mode)) {
            WriteInPlace(existing.Get(), Joined(items));
            if (!existing.Close())
                ThrowWriteError();
            return;
        }
    } else if (errno != ENOENT) {
        ThrowCreateError(path, errno);
    }

    const std::string folder = FolderOf(target);
    const std::string name = target.substr(folder.size());
    TemporaryFile temporary;
    FileHandle file(temporary.Create(folder, std::string_view(name).substr(0, 200)));
    if (file.Get() < 0)
        ThrowCreateError(path, errno);
    if (existing.Get() >= 0) {
        // Owner first: a change of owner clears the set-user-ID bits.
        if (::fchown(file.Get(), existingState.st_uid, existingState.st_gid) != 0) {
            // Only the superuser may give a file away; the owner stays the writer.
        }
        if (::fchmod(file.Get(), existingState.st_mode & 07777) != 0)
            ThrowCreateError(path, errno);
    }

    if (!WriteAll(file.Get(), Joined(items)))
        ThrowWriteError();
    // The old file goes only once the new text is on the disk: a refused
    // flush or close can mean data that never reached it.
    if ((::fsync(file.Get()) != 0 && errno != EINVAL) || !file.Close())
        ThrowWriteError();
    if (::rename(temporary.Path().c_str(), target.c_str()) != 0)
        ThrowCreateError(path, errno);
    temporary.Committed();
    SyncFolder(folder);
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    for (;;) {
        passwd entry {};
        passwd* found = nullptr;
        const int error = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        return (error == 0 && found && found->pw_dir) ? std::string(found->pw_dir) : std::string();
    }
}

std::string FileInHomeFolder(std::string_view name)
{
    const std::string home = HomeFolder();
    if (home.empty())
        ThrowCreateErrorFor("~/" + std::string(name), ENOENT);
    return home.back() == '/' ? home + std::string(name) : home + "/" + std::string(name);
}

void IgnoreFileSizeSignal()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace platform
