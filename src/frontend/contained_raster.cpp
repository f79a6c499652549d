#include "frontend/contained_raster.hpp"

#include <SDL2/SDL_image.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

namespace mf::frontend {

namespace {

std::atomic<bool (*)()> gStopCheck{nullptr};

std::shared_mutex& ForkLock() {
  static std::shared_mutex lock;
  return lock;
}

// The start of the memory shared with the child; the pixels follow it, row after row.
struct Header {
  int done;  // 1 when the pixels are there, 2 when the library gave no picture
  int width, height;
  char error[256];
};

SDL_Surface* LoadSvg(std::string_view svg, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return argb;
}

// The library is opened and its functions found here, once, before any child is forked: a
// child must not take a lock (the loader's, a static's guard) another thread held at the fork.
void OpenLibraryFirst() {
  static const bool opened = [] {
    const char svg[] = "<svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'/>";
    SDL_FreeSurface(LoadSvg(svg, 1, 1));
    SDL_ClearError();
    return true;
  }();
  (void)opened;
}

[[noreturn]] void RasteriseInChild(std::string_view svg, int width, int height, Header* header,
                                   pid_t game) {
  // Gone with the game, and bounded on its own should the game be stopped in a debugger. The
  // CPU limit lies past the game's own wall-clock limit, so that a child with a core to itself
  // is ended by the game's clock (and reported as too slow), not by a race with its own.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != game) _exit(1);
  const rlimit cpu{kRasterSeconds + 2, kRasterSeconds + 2};
  setrlimit(RLIMIT_CPU, &cpu);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);
  SDL_Surface* picture = LoadSvg(svg, width, height);
  if (!picture || picture->w > width || picture->h > height) {
    std::strncpy(header->error, picture ? "a picture larger than asked for" : SDL_GetError(),
                 sizeof header->error - 1);
    header->done = 2;
    _exit(0);
  }
  auto* out = reinterpret_cast<unsigned char*>(header + 1);
  for (int y = 0; y < picture->h; ++y) {
    std::memcpy(out + static_cast<std::size_t>(y) * picture->w * 4,
                static_cast<const unsigned char*>(picture->pixels) +
                    static_cast<std::size_t>(y) * picture->pitch,
                static_cast<std::size_t>(picture->w) * 4);
  }
  header->width = picture->w;
  header->height = picture->h;
  header->done = 1;
  _exit(0);
}

bool Stopping() {
  const auto stop = gStopCheck.load();
  return stop && stop();
}

constexpr const char* kStopped = "a stop was asked for while it was drawn";

// Waits for the child to end; false (the child killed, `*error` set) past the time limit or
// at a stop.
bool AwaitChild(pid_t child, int& status, std::string* error) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRasterSeconds);
  std::string why;
  for (;;) {
    const pid_t got = waitpid(child, &status, WNOHANG);
    if (got == child || (got < 0 && errno != EINTR)) break;
    if (Stopping()) {
      why = kStopped;
    } else if (std::chrono::steady_clock::now() > deadline) {
      why = "it took longer than the " + std::to_string(kRasterSeconds) + " s a picture may take";
    }
    if (!why.empty()) {
      kill(child, SIGKILL);
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    if (pidfd >= 0) {
      pollfd ended{pidfd, POLLIN, 0};
      poll(&ended, 1, 20);
    } else {
      usleep(1000);
    }
  }
  if (pidfd >= 0) close(pidfd);
  if (!why.empty() && error) *error = why;
  return why.empty();
}

}  // namespace

std::shared_lock<std::shared_mutex> HoldOffForks() {
  return std::shared_lock(ForkLock());
}

void SetRasterStopCheck(bool (*stopRequested)()) {
  gStopCheck = stopRequested;
}

SurfacePtr RasteriseContained(std::string_view svg, int width, int height, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  if (width <= 0 || height <= 0) {
    *error = "an empty size";
    return nullptr;
  }
  if (Stopping()) {
    *error = kStopped;
    return nullptr;
  }
  {
    const std::unique_lock first(ForkLock());
    OpenLibraryFirst();
  }
  const std::size_t bytes = sizeof(Header) + static_cast<std::size_t>(width) * height * 4;
  void* shared = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    *error = "no memory for its pixels";
    return nullptr;
  }
  auto* header = static_cast<Header*>(shared);  // zeroed, as fresh anonymous memory is
  const pid_t game = getpid();
  pid_t child = -1;
  {
    const std::unique_lock forking(ForkLock());
    child = fork();
    if (child == 0) RasteriseInChild(svg, width, height, header, game);
  }
  SurfacePtr picture;
  int status = 0;
  if (child < 0) {
    *error = std::string("no process to draw it in (") + std::strerror(errno) + ")";
  } else if (AwaitChild(child, status, error)) {
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) {
      *error =
          "it took longer than the " + std::to_string(kRasterSeconds) + " s a picture may take";
    } else if (WIFSIGNALED(status)) {
      *error = std::string("the SVG library crashed on it (") + strsignal(WTERMSIG(status)) + ")";
    } else if (header->done == 2) {
      header->error[sizeof header->error - 1] = '\0';
      *error = header->error;
    } else if (header->done != 1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      *error = "the SVG library ended without a picture";
    } else {
      const auto held = HoldOffForks();
      const int w = std::clamp(header->width, 1, width), h = std::clamp(header->height, 1, height);
      picture.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
      if (picture) {
        const auto* in = reinterpret_cast<const unsigned char*>(header + 1);
        for (int y = 0; y < h; ++y) {
          std::memcpy(static_cast<unsigned char*>(picture->pixels) +
                          static_cast<std::size_t>(y) * picture->pitch,
                      in + static_cast<std::size_t>(y) * w * 4, static_cast<std::size_t>(w) * 4);
        }
      } else {
        *error = SDL_GetError();
      }
    }
  }
  munmap(shared, bytes);
  return picture;
}

}  // namespace mf::frontend
