// Saving a list of 8-bit lines to a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Writes every item followed by CR LF. The text goes to a new file beside
// the target and replaces the target only once every byte is written and
// flushed, so a failure of any kind leaves an earlier file as it was. A
// symbolic link is followed: its target is replaced and the link stays. An
// existing file keeps its permission bits; a new one gets 0666 less the
// umask. A file that another holder has locked (flock) is left alone.
// Throws std::runtime_error "Cannot create file \"<path>\". <description>"
// when the file cannot be created or replaced and "Stream write error" when
// the text cannot be written in full. Paths are the system's bytes; the
// message is UTF-8, with a part that is not UTF-8 read as Latin-1.
void SaveToFile(const std::vector<std::string>& items, const std::string& path);

// The user's home folder as the system's bytes: HOME when it is set and not
// empty, else the folder of the user's entry in the password database;
// empty when neither names one.
std::string HomeFolder();

// The file of that name in the home folder. Without a home folder it throws
// the create error for "~/<name>" rather than pick another place.
std::string FileInHomeFolder(std::string_view name);

// The system's description of a failure without its trailing blanks, control
// characters and full stops (the error box adds the final one).
std::string TrimSystemDescription(std::string_view description);

// A write beyond the file-size limit then fails with EFBIG instead of ending
// the process with SIGXFSZ, so a short write is reported. Call once at start.
void IgnoreFileSizeSignal();

}  // namespace platform
