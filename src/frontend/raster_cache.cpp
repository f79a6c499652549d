/*
 * Keeps rasterised pictures on disk so that an SVG already drawn at a size can be loaded instead
 * of drawn again. KeyOf hashes everything that decides the pixels into a key, and that key names
 * the file which Find reads and Keep writes. Find treats whatever does not match or cannot be read
 * as a miss. Keep writes under a temporary name, renames, and now and then has Trim cut the folder
 * back to its byte budget. The first failed write stops further writing until SetFolder and leaves
 * one notice for TakeNotice. Under Emscripten, Find misses and Keep does nothing.
 */
#include "frontend/raster_cache.hpp"

#include <SDL2/SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mf::frontend {

namespace {

namespace fs = std::filesystem;

// SHA-256 (FIPS 180-4), enough to name a raster by what decides it.
class Sha256 {
 public:
  // Input gathers in block_ and is compressed whenever 64 bytes are full, so how the data are
  // split between calls does not change the hash. On return fill_ is below 64, which Finish relies
  // on.
  void Add(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bits_ += static_cast<std::uint64_t>(size) * 8;
    while (size > 0) {
      const std::size_t take = std::min(size, std::size_t{64} - fill_);
      std::memcpy(block_ + fill_, p, take);
      fill_ += take, p += take, size -= take;
      if (fill_ == 64) Compress(), fill_ = 0;
    }
  }
  void Add(std::string_view s) { Add(s.data(), s.size()); }
  // Hashes the eight bytes as they lie in memory, so keys depend on the machine's byte order, as
  // do the header's numbers.
  void AddNumber(std::uint64_t v) { Add(&v, sizeof v); }

  // Pads with a 1 bit, zeros up to byte 56 and the length in bits, big-endian. Three bytes of
  // input become 3 + 1 + 52 zeros + 8. With 60 bytes, the marker makes 61, three zeros complete
  // that block, and 56 more start the next. The padding goes through the running state, so an
  // object gives one hash only.
  RasterCache::Key Finish() {
    // Taken before padding, because Add counts the padding bytes into bits_ too.
    const std::uint64_t bits = bits_;
    const std::uint8_t one = 0x80, zero = 0;
    Add(&one, 1);
    while (fill_ != 56) Add(&zero, 1);
    // Stored directly rather than through Add: this fills the block to exactly 64, and the
    // Compress below takes it.
    for (int i = 7; i >= 0; --i) block_[fill_++] = static_cast<std::uint8_t>(bits >> (i * 8));
    Compress();
    RasterCache::Key key{};
    for (int i = 0; i < 8; ++i)
      for (int b = 0; b < 4; ++b) key[i * 4 + b] = static_cast<std::uint8_t>(h_[i] >> (24 - b * 8));
    return key;
  }

 private:
  static std::uint32_t Rotr(std::uint32_t x, int n) { return x >> n | x << (32 - n); }
  void Compress() {
    static constexpr std::uint32_t k[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
        0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
        0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
        0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
        0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
        0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
        0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
        0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
        0xc67178f2};
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
      // The words are big-endian by definition, so they are put together from bytes and not
      // copied.
      w[i] = std::uint32_t{block_[i * 4]} << 24 | std::uint32_t{block_[i * 4 + 1]} << 16 |
             std::uint32_t{block_[i * 4 + 2]} << 8 | block_[i * 4 + 3];
    }
    for (int i = 16; i < 64; ++i) {
      const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6],
                  h = h_[7];
    for (int i = 0; i < 64; ++i) {
      const std::uint32_t t1 =
          h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
      const std::uint32_t t2 =
          (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      // The order matters: each variable is read by its neighbour before it is overwritten, and e
      // takes the old d before d becomes c.
      h = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    h_[0] += a, h_[1] += b, h_[2] += c, h_[3] += d, h_[4] += e, h_[5] += f, h_[6] += g, h_[7] += h;
  }

  std::uint32_t h_[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::uint8_t block_[64];
  std::size_t fill_ = 0;
  std::uint64_t bits_ = 0;
};

// The file: this header, then width × height ARGB8888 pixels, rows without padding.
struct Header {
  char magic[8];
  std::uint32_t version;
  std::uint32_t width, height;
  // Find compares it after reading, so pixels damaged at an unchanged file size are still a miss.
  std::uint32_t pixelCrc;  // zlib's CRC-32 of the pixels
  std::uint64_t pixelBytes;
  RasterCache::Key key;
};
// 8 + 4 × 4 + 8 + 32 bytes leave no padding, so the struct can be written and read as it lies in
// memory. A change of size here changes the file's layout and needs a new kVersion.
static_assert(sizeof(Header) == 64);
constexpr char kMagic[8] = {'M', 'F', 'R', 'A', 'S', 'T', 'E', 'R'};
// Raised whenever the file's layout or the meaning of its pixels changes.
constexpr std::uint32_t kVersion = 1;

#if !defined(__EMSCRIPTEN__)
// An unset variable and an empty one look the same to the callers.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// crc32_z takes a size_t length, where crc32 would take only a uInt.
std::uint32_t Crc(const void* data, std::size_t bytes) {
  return static_cast<std::uint32_t>(
      crc32_z(crc32_z(0, nullptr, 0), static_cast<const Bytef*>(data), bytes));
}

// What identifies the running program's build: its GNU build-id note, else its size and time.
struct BuildFacts {
  std::string program;      // build-id bytes, or size and mtime of /proc/self/exe
  std::string sdlImageDir;  // the folder libSDL2 was loaded from
};

// Called by dl_iterate_phdr for each loaded object. It returns 0 even when the build-id is found,
// since any other value would end the walk before libSDL2 has been seen.
int NoteOfMain(dl_phdr_info* info, std::size_t, void* out) {
  auto& facts = *static_cast<BuildFacts*>(out);
  const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
  // SDL_image's own library does not match, as its name goes on with an underscore after libSDL2.
  if (name.find("libSDL2-2.0.so") != std::string_view::npos) {
    facts.sdlImageDir = fs::path(name).parent_path().string();
  }
  if (!name.empty() || !facts.program.empty()) return 0;  // the main program comes first, unnamed
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    const auto* p = reinterpret_cast<const std::uint8_t*>(info->dlpi_addr + ph.p_vaddr);
    const std::uint8_t* end = p + ph.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
      // Name and description are each padded to a multiple of four bytes: a name of 5 bytes takes
      // (5 + 3) & ~3 = 8.
      const std::uint8_t* desc = p + sizeof(ElfW(Nhdr)) + ((note->n_namesz + 3) & ~3u);
      // The name size of 4 counts the terminating zero of GNU, which memcmp compares as well.
      if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
          std::memcmp(p + sizeof(ElfW(Nhdr)), "GNU", 4) == 0 && desc + note->n_descsz <= end) {
        facts.program.assign(reinterpret_cast<const char*>(desc), note->n_descsz);
        return 0;
      }
      p = desc + ((note->n_descsz + 3) & ~3u);
    }
  }
  return 0;
}

// Size and modification time stand for the contents, which saves reading a whole program or
// library. A file that cannot be examined gives an empty string.
std::string FileIdentity(const char* path) {
  struct stat st {};
  if (stat(path, &st) != 0) return "";
  return std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}
#endif

// Everything outside the SVG that decides a raster's pixels, hashed once per process.
const std::string& BuildIdentity() {
  // A local static is initialised once even when several threads arrive together. A library
  // replaced while the program runs therefore changes the keys only from the next start.
  static const std::string identity = [] {
    std::string id = "sdl_image " + std::to_string(SDL_IMAGE_MAJOR_VERSION) + "." +
                     std::to_string(SDL_IMAGE_MINOR_VERSION) + "." +
                     std::to_string(SDL_IMAGE_PATCHLEVEL) + ";";
#if !defined(__EMSCRIPTEN__)
    BuildFacts facts;
    dl_iterate_phdr(NoteOfMain, &facts);
    if (facts.program.empty()) facts.program = FileIdentity("/proc/self/exe");
    id += "program " + facts.program + ";";
    // SDL_image is opened on first use, maybe never: its file beside libSDL2 stands for it, so
    // that a library update misses even where the game was not rebuilt.
    if (!facts.sdlImageDir.empty())
      id += "library " + FileIdentity((facts.sdlImageDir + "/libSDL2_image-2.0.so.0").c_str());
#endif
    return id;
  }();
  return identity;
}

}  // namespace

RasterCache::RasterCache(fs::path folder, std::uintmax_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {}

// The environment is read at the first call; later changes to it have no effect, and SetFolder is
// the way to move the cache.
RasterCache& RasterCache::Shared() {
  static RasterCache cache(FolderFromEnvironment());
  return cache;
}

// The first match wins: the cache's own variable, which may also be a relative path, then the XDG
// folder, then the one under the home folder. With none of them the path is empty.
fs::path RasterCache::FolderFromEnvironment() {
#if defined(__EMSCRIPTEN__)
  return {};
#else
  const std::string chosen = Env("MERGEFORT_RASTER_CACHE");
  if (chosen == "off") return {};
  if (!chosen.empty()) return chosen;
  // The XDG rule: a relative $XDG_CACHE_HOME is to be ignored.
  if (const std::string xdg = Env("XDG_CACHE_HOME"); !xdg.empty() && xdg.front() == '/')
    return fs::path(xdg) / "mergefort" / "rasters";
  if (const std::string home = Env("HOME"); !home.empty() && home.front() == '/')
    return fs::path(home) / ".cache" / "mergefort" / "rasters";
  return {};
#endif
}

// Starts afresh for the new folder: writing is tried again, the next write trims, and a new notice
// may be given. The mutex covers only the notice, so no other thread may be in Find or Keep while
// the folder changes.
void RasterCache::SetFolder(fs::path folder) {
  folder_ = std::move(folder);
  unwritable_ = false;
  trimmed_ = false;
  writtenSinceTrim_ = 0;
  std::lock_guard lock(noticeMutex_);
  notice_.clear();
  noticeTaken_ = false;
}

RasterCache::Key RasterCache::KeyOf(std::string_view svg, int width, int height,
                                    std::string_view extra) const {
  // Without a cache the hashing is spared; Find and Keep return at once in that state and do not
  // look at the key.
  if (!on()) return {};
  Sha256 sha;
  sha.AddNumber(kVersion);
  const std::string& build = BuildIdentity();
  // Each string is preceded by its length, so that bytes cannot move from one to the next
  // unnoticed: extra "ab" with svg "c" and extra "a" with svg "bc" hash differently.
  sha.AddNumber(build.size());
  sha.Add(build);
  sha.AddNumber(static_cast<std::uint32_t>(width));
  sha.AddNumber(static_cast<std::uint32_t>(height));
  sha.AddNumber(extra.size());
  sha.Add(extra);
  sha.AddNumber(svg.size());
  sha.Add(svg);
  return sha.Finish();
}

fs::path RasterCache::FileOf(const Key& key) const {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name;
  // Two digits a byte, high half first, so 0x4f becomes 4f and the 32-byte key a name of 64
  // digits.
  for (std::uint8_t b : key) name += kHex[b >> 4], name += kHex[b & 15];
  return folder_ / (name + ".argb");
}

#if defined(__EMSCRIPTEN__)

SurfacePtr RasterCache::Find(const Key&, int, int) const {
  return nullptr;
}
void RasterCache::Keep(const Key&, SDL_Surface&) {}
void RasterCache::Trim() {}
void RasterCache::CannotWrite(const std::string&) {}

#else

SurfacePtr RasterCache::Find(const Key& key, int width, int height) const {
  if (!on() || width <= 0 || height <= 0) return nullptr;
  const int fd = open(FileOf(key).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * 4;
  SurfacePtr surface;
  Header header{};
  struct stat st {};
  // The exact size is checked before anything is allocated: a 2 × 3 picture must be 64 + 24 = 88
  // bytes. Reading the header also moves the file position to the first pixel, where the loop
  // below goes on.
  if (fstat(fd, &st) == 0 && std::uint64_t(st.st_size) == sizeof header + bytes &&
      read(fd, &header, sizeof header) == sizeof header &&
      std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.version == kVersion &&
      header.width == std::uint32_t(width) && header.height == std::uint32_t(height) &&
      header.pixelBytes == bytes && header.key == key) {
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  }
  // The file's rows have no padding, so the pixels can be read in one piece only when the
  // surface's rows have none either. A surface that was never made also ends in the other branch,
  // and every path reaches close.
  if (surface && surface->pitch == width * 4) {
    // One read straight into the surface; a short read (a file cut while we read) is a miss.
    auto* to = static_cast<char*>(surface->pixels);
    std::uint64_t got = 0;
    while (got < bytes) {
      const ssize_t n = read(fd, to + got, bytes - got);
      if (n <= 0) break;
      got += std::uint64_t(n);
    }
    if (got != bytes || Crc(surface->pixels, bytes) != header.pixelCrc) surface.reset();
  } else {
    surface.reset();
  }
  close(fd);
  return surface;
}

void RasterCache::Keep(const Key& key, SDL_Surface& pixels) {
  if (!on() || unwritable_) return;
  // Other formats and padded rows are passed over silently: that is no failure of the folder, so
  // writing stays on.
  if (pixels.format->format != SDL_PIXELFORMAT_ARGB8888 || pixels.pitch != pixels.w * 4) return;
  const std::uint64_t bytes = std::uint64_t(pixels.w) * std::uint64_t(pixels.h) * 4;
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.version = kVersion;
  header.width = std::uint32_t(pixels.w);
  header.height = std::uint32_t(pixels.h);
  header.pixelBytes = bytes;
  header.key = key;
  header.pixelCrc = Crc(pixels.pixels, bytes);

  std::error_code ec;
  // The error is not looked at, because a folder that could not be made shows in the open below,
  // which reports it.
  fs::create_directories(folder_, ec);
  static std::atomic<unsigned> serial{0};
  const fs::path file = FileOf(key);
  // The process id keeps processes apart and the serial keeps calls within one apart, and O_EXCL
  // refuses a name already there. Lying in the same folder, the file can be renamed into place in
  // one step, so Find does not meet a half-written raster under the final name.
  const fs::path temporary =
      file.string() + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    CannotWrite(std::strerror(errno));
    return;
  }
  auto writeAll = [fd](const void* data, std::uint64_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
      // write may take fewer bytes than asked, so the rest is offered again.
      const ssize_t n = write(fd, p, size);
      if (n <= 0) return false;
      p += n, size -= std::uint64_t(n);
    }
    return true;
  };
  const bool written = writeAll(&header, sizeof header) && writeAll(pixels.pixels, bytes);
  // Saved before close, which may set errno itself. The message then names the write's error if
  // the write failed, otherwise that of close.
  const int writeErrno = errno;
  if (close(fd) != 0 || !written) {
    unlink(temporary.c_str());
    CannotWrite(std::strerror(written ? errno : writeErrno));
    return;
  }
  // Another process may be writing the same raster: whichever rename comes last wins, and both
  // files are whole.
  if (rename(temporary.c_str(), file.c_str()) != 0) {
    unlink(temporary.c_str());
    CannotWrite(std::strerror(errno));
    return;
  }
  // The folder is looked over at a process's first write and after each further 16 MB.
  const std::uintmax_t since = writtenSinceTrim_ += bytes + sizeof header;
  // The exchange makes just one thread see the first write. Afterwards the bytes decide: a 720 ×
  // 1280 raster takes 3,686,464 bytes with its header, so four make 14,745,856 and the fifth, at
  // 18,432,320, passes the limit of 16,777,216 and trims.
  if (!trimmed_.exchange(true) || since > (16ull << 20)) {
    writtenSinceTrim_ = 0;
    Trim();
  }
}

// Removes rasters, oldest first, until the rest fit into maxBytes_. Find does not renew a file's
// time, so age counts from writing and not from last use. A process that already has a removed
// file open can still read it to the end.
void RasterCache::Trim() {
  struct Entry {
    fs::file_time_type time;
    std::uintmax_t size;
    fs::path path;
  };
  std::vector<Entry> entries;
  std::uintmax_t total = 0;
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    const std::uintmax_t size = it->file_size(e);
    const fs::file_time_type time = it->last_write_time(e);
    if (e) continue;
    // A temporary file left by a process that died while writing.
    if (it->path().string().find(".tmp-") != std::string::npos) {
      // Younger temporary files are left alone, as another process may still be writing them.
      if (now - time > std::chrono::minutes(10)) fs::remove(it->path(), e);
      continue;
    }
    total += size;
    entries.push_back({time, size, it->path()});
  }
  if (total <= maxBytes_) return;
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.time < b.time; });
  for (const Entry& entry : entries) {
    // With a budget of 10 MB and files of 2, 2, 4 and 5 MB from oldest to newest, the total falls
    // from 13 to 11 to 9 and the last two stay.
    if (total <= maxBytes_) break;
    std::error_code e;
    if (fs::remove(entry.path, e)) total -= entry.size;
  }
}

// Only the first failure since the folder was set gets past the exchange, so later ones neither
// replace the notice nor repeat it. Find goes on reading what the folder already holds.
void RasterCache::CannotWrite(const std::string& why) {
  if (unwritable_.exchange(true)) return;
  std::lock_guard lock(noticeMutex_);
  notice_ = "The raster cache " + folder_.string() + " cannot be written (" + why +
            "); pictures are rasterised without keeping them.";
}

#endif

// Gives the notice out once and an empty string before and after, so it can be asked for
// repeatedly. The lock is the one CannotWrite takes, since a failing Keep may be on another
// thread.
std::string RasterCache::TakeNotice() {
  std::lock_guard lock(noticeMutex_);
  if (noticeTaken_ || notice_.empty()) return "";
  noticeTaken_ = true;
  return notice_;
}

}  // namespace mf::frontend
