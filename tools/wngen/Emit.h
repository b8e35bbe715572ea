// Writes the store's generated sources.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Entries.h"

namespace wngen {

// Writes WendixTables.h and the five Lexmoor_*.cpp units into `directory`.
// `entries` must be in table order. Throws std::runtime_error when a file
// cannot be written.
void WriteStore(const std::vector<Entry>& entries, const std::filesystem::path& directory);

// A C++ string literal of `text`: octal escapes only, so no escape can
// swallow the characters that follow it.
std::string Literal(std::string_view text);

}  // namespace wngen
