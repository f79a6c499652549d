/*
 * Names backups by UTC time and reads the time back from the name to order, prune and restore
 * them. Make copies the open store to an unused name, then walks Newest to delete what exceeds
 * kKeep; RestoreNewest walks the same list until a copy opens well. A file that ParseName or the
 * header check turns down never enters that list, so neither walk can touch it. The object holds
 * only the folder path, and each call reads the disk afresh.
 */
#include "platform/store_backups.hpp"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <optional>
#include <system_error>

#include "platform/prefs.hpp"
#include "platform/store_copy.hpp"
#include "platform/store_file.hpp"

namespace mf {
namespace fs = std::filesystem;
using store_file::Quoted;

namespace {

constexpr const char* kPrefix = "prefs-";
constexpr const char* kExtension = ".sqlite3";

// A backup as its name tells it: prefs-YYYYMMDD-HHMMSS[-N].sqlite3, the time in UTC.
struct Named {
  fs::path path;
  std::time_t taken = 0;
  long number = 1;  // N: the second backup of one second is -2
};

// The bounds test comes first, so a text too short gives false instead of a read past its end.
bool Digits(const std::string& text, std::size_t from, std::size_t count) {
  if (from + count > text.size()) return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                     text.begin() + static_cast<std::ptrdiff_t>(from + count),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The range must have passed Digits first: std::stoi throws on text that is no number.
int Number(const std::string& text, std::size_t from, std::size_t count) {
  return std::stoi(text.substr(from, count));
}

std::optional<Named> ParseName(const fs::path& file) {
  const std::string name = file.filename().string();
  const std::string prefix = kPrefix;
  const std::string extension = kExtension;
  // The length test must come first: for a name shorter than the extension, the subtraction in the
  // last test would wrap around.
  if (name.size() < prefix.size() + extension.size() || name.rfind(prefix, 0) != 0 ||
      name.compare(name.size() - extension.size(), extension.size(), extension) != 0) {
    return std::nullopt;
  }
  const std::string stamp =
      name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
  if (stamp.size() < 15 || !Digits(stamp, 0, 8) || stamp[8] != '-' || !Digits(stamp, 9, 6)) {
    return std::nullopt;
  }
  Named named{file};
  if (stamp.size() > 15) {
    // In "20250314-092600-2" the stamp has 17 characters: 15 of time, a dash and one digit, so
    // number becomes 2. The limit of six digits keeps std::stoi within int.
    const std::size_t digits = stamp.size() - 16;
    if (stamp[15] != '-' || digits == 0 || digits > 6 || !Digits(stamp, 16, digits)) {
      return std::nullopt;
    }
    named.number = Number(stamp, 16, digits);
  }
  std::tm utc{};
  utc.tm_year = Number(stamp, 0, 4) - 1900;
  utc.tm_mon = Number(stamp, 4, 2) - 1;
  utc.tm_mday = Number(stamp, 6, 2);
  utc.tm_hour = Number(stamp, 9, 2);
  utc.tm_min = Number(stamp, 11, 2);
  utc.tm_sec = Number(stamp, 13, 2);
  // Reads the fields as UTC whatever the local time zone, the inverse of gmtime_r in UtcStamp.
  named.taken = ::timegm(&utc);
  return named;
}

std::string UtcStamp(std::time_t at) {
  std::tm utc{};
  gmtime_r(&at, &utc);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

void Note(std::string* skipped, const std::string& line) {
  if (!skipped) return;
  *skipped += (skipped->empty() ? "" : "; ") + line;
}

}  // namespace

bool StoreBackups::Usable(std::string* why) const {
  std::error_code ec;
  // The status is of the folder's own entry, so a link shows as a link. A folder not there yet
  // passes both tests, and Make can then create it.
  const fs::file_status status = fs::symlink_status(folder_, ec);
  if (fs::is_symlink(status)) {
    *why = "the backup folder " + Quoted(folder_) + " is a symbolic link, which is not followed";
    return false;
  }
  if (fs::exists(status) && !fs::is_directory(status)) {
    *why = "the backup folder " + Quoted(folder_) + " is not a folder";
    return false;
  }
  return true;
}

fs::path StoreBackups::Make(sqlite3* db, std::string* error, std::string* skipped) const {
  std::error_code ec;
  if (!Usable(error)) {
    *error += ": no backup was made";
    return {};
  }
  fs::create_directories(folder_, ec);
  if (ec) {
    *error = "cannot make the backup folder " + Quoted(folder_) + ": " + ec.message();
    return {};
  }
  const std::string base = kPrefix + UtcStamp(std::time(nullptr));
  fs::path target;
  // Two backups in one second get different names: the first has no suffix, the next ends in -2. A
  // dangling link also counts as taken, as symlink_status does not follow it.
  for (int n = 1;; ++n) {
    target = folder_ / (base + (n == 1 ? "" : "-" + std::to_string(n)) + kExtension);
    if (!fs::exists(fs::symlink_status(target, ec))) break;
  }
  if (!StoreCopy::FromOpen(db, target, error)) {
    *error = "cannot back the store up into " + Quoted(target) + ": " + *error;
    return {};
  }
  // With kKeep at 3, the two newest others stay and the rest go. Starting at one and passing over
  // target below saves the new backup even when it sorts last.
  std::size_t kept = 1;  // the one just made, whatever the others' names say
  for (const fs::path& backup : Newest(skipped)) {
    if (backup == target) continue;
    if (kept < kKeep) {
      ++kept;
    } else {
      StoreCopy::Remove(backup);
    }
  }
  return target;
}

std::vector<fs::path> StoreBackups::Newest(std::string* skipped) const {
  std::string why;
  if (!Usable(&why)) {
    Note(skipped, why);
    return {};
  }
  std::vector<Named> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::optional<Named> named = ParseName(it->path());
    if (!named) continue;
    std::error_code statusError;
    if (it->is_symlink(statusError)) {
      Note(skipped, Quoted(it->path()) + " is a symbolic link, which is not followed");
    } else if (!StoreCopy::IsWholeStoreOf(it->path(), Prefs::kApplicationId)) {
      Note(skipped, Quoted(it->path()) + " is not a whole Mergefort store");
    } else {
      found.push_back(std::move(*named));
    }
  }
  // Read once, so that every comparison of the sort agrees on which backups lie in the future; a
  // clock read inside the comparator could break its ordering.
  const std::time_t now = std::time(nullptr);
  std::sort(found.begin(), found.end(), [now](const Named& a, const Named& b) {
    const bool aLater = a.taken > now;
    const bool bLater = b.taken > now;
    if (aLater != bLater) return !aLater;  // a time still to come was a clock set wrong
    if (a.taken != b.taken) return a.taken > b.taken;
    if (a.number != b.number) return a.number > b.number;
    return a.path.filename().string() > b.path.filename().string();
  });
  std::vector<fs::path> out;
  for (Named& named : found) out.push_back(std::move(named.path));
  return out;
}

std::string StoreBackups::RestoreNewest(const fs::path& store,
                                        const std::function<bool()>& opensWell,
                                        std::string* skipped) const {
  // A backup that cannot be copied leaves store as it was, and the loop goes on to the next older
  // one.
  for (const fs::path& backup : Newest(skipped)) {
    std::string error;
    if (!StoreCopy::FromFile(backup, store, &error)) {
      Note(skipped, "cannot restore " + Quoted(backup) + ": " + error);
      continue;
    }
    if (opensWell()) return TakenAt(backup);
    // Side files go too, so no log from this failed opening is left beside the next copy.
    StoreCopy::Remove(store);  // only our own copy is thrown away here
  }
  return {};
}

std::string StoreBackups::TakenAt(const fs::path& backup) {
  const std::optional<Named> named = ParseName(backup);
  if (!named) return "an earlier start";
  std::tm local{};
  localtime_r(&named->taken, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace mf
