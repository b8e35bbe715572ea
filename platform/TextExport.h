// Saving a list of 8-bit lines to a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Creates (or cuts to zero) the file, exclusively locked while open, and
// writes every item followed by CR LF in one piece. Throws std::runtime_error
// "Cannot create file \"<path>\". <description>" when it cannot be created
// and "Stream write error" when a write falls short; the file is closed in
// every case.
void SaveToFile(const std::vector<std::string>& items, const std::string& path);

// The system's description of a failure without its trailing blanks, control
// characters and full stops (the error box adds the final one).
std::string TrimSystemDescription(std::string_view description);

// A write beyond the file-size limit then fails with EFBIG instead of ending
// the process with SIGXFSZ, so a short write is reported. Call once at start.
void IgnoreFileSizeSignal();

}  // namespace platform
