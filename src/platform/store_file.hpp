#pragma once
// The store's file on disk and the files SQLite keeps beside it: the names the store, its
// recovery and its copies give them.
#include <filesystem>
#include <string>

namespace mf::store_file {

/// SQLite's side files travel with the main file: a log left behind would be replayed into a
/// fresh store and spoil it.
inline constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

/// `path` in quotes, for an error line.
std::string Quoted(const std::filesystem::path& path);
/// Whether anything is at `path`, a dangling symbolic link included.
bool Exists(const std::filesystem::path& path);
/// `path` with `suffix` added to its last name ("-wal" beside the file).
std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix);
/// file + kind + YYYYMMDD-HHMMSS, or ...-HHMMSS-N when that name (or a side file of it) is taken.
std::filesystem::path FreeName(const std::filesystem::path& file, const char* kind);

}  // namespace mf::store_file
