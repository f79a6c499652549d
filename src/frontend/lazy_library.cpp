#include "frontend/lazy_library.hpp"

#include <SDL2/SDL.h>
#include <dlfcn.h>

namespace mf::frontend {

void* LazyLibrary::FindSymbol(const char* name) {
  std::call_once(opened_, [this] {
    // Local: the library's own names stay out of the program's namespace, so nothing it
    // defines can stand in for one of the forwarders, or the reverse.
    handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      const char* error = dlerror();
      std::lock_guard lock(whyMutex_);
      why_ = error ? error : std::string(soname_) + " could not be loaded";
    }
  });
  if (!handle_) return nullptr;
  dlerror();  // clears an older error, so the one read below is this lookup's
  void* found = dlsym(handle_, name);
  if (!found) {
    const char* error = dlerror();
    std::lock_guard lock(whyMutex_);
    why_ = error ? error : std::string(name) + " is not in " + soname_;
  }
  return found;
}

void LazyLibrary::SayWhy() const {
  std::lock_guard lock(whyMutex_);
  SDL_SetError("%s", why_.c_str());
}

}  // namespace mf::frontend
