#pragma once
// LazyLibrary: a shared library opened the first time one of its functions is wanted, not when
// the program starts. The add-on libraries of SDL (image, text, mixer) and fontconfig bring
// along some seventy further libraries; mapping and relocating them took most of a headless
// start, which calls none of them. The *_loader.cpp files define each function the front end
// uses with the library header's own prototype and forward it through one of these.
//
// A library or function that cannot be had makes the call fail the way the library's own
// failing call does (nullptr, -1, 0, nothing done), with SDL's error (IMG_GetError,
// TTF_GetError, Mix_GetError) saying why; it never stops the program.
#include <mutex>
#include <string>

namespace mf::frontend {

class LazyLibrary {
 public:
  /// `soname` is the file name the dynamic loader looks for ("libSDL2_ttf-2.0.so.0"); it must
  /// outlive the object (a string literal). Nothing is opened yet.
  explicit LazyLibrary(const char* soname) : soname_(soname) {}
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  /// The function `name` of the type `F` (decltype of the header's declaration), opening the
  /// library on the first call from any thread; nullptr when the library or the function is
  /// missing. The address stays valid for the rest of the process: the library is never closed.
  template <class F>
  F* Find(const char* name) {
    return reinterpret_cast<F*>(FindSymbol(name));
  }

  /// Sets SDL's error (for the calling thread) to why the library or a function of it could
  /// not be had, and returns `result`: what a failing call of that function returns.
  template <class T>
  T Failed(T result) const {
    SayWhy();
    return result;
  }
  void Failed() const { SayWhy(); }

 private:
  void* FindSymbol(const char* name);
  void SayWhy() const;

  const char* soname_;
  std::once_flag opened_;
  void* handle_ = nullptr;
  mutable std::mutex whyMutex_;
  std::string why_;  // the loader's words for the last library or function that was missing
};

}  // namespace mf::frontend
