# SPDX-License-Identifier: MIT
# The libraries the game needs, each with the oldest version that has what the code calls, so
# an older system stops here with one clear line instead of a compile error deep in a file.
#
#   SQLite 3.24        upserts (ON CONFLICT ... DO UPDATE), sqlite3_prepare_v3
#   SDL2 2.0.22        SDL_HINT_APP_NAME, audio streams, usable display bounds
#   SDL2_image 2.6.0   IMG_LoadSizedSVG_RW, and it must be built with its SVG loader
#   SDL2_ttf 2.0.15    font outlines and hinting
#   SDL2_mixer 2.0.4
#   fontconfig 2.13    finding the font
#   zlib               the checksums of the PNG files and the raster cache (CRC-32, Adler-32)
#   libdeflate 1.0     the screenshots' compression (libdeflate_zlib_compress)

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

find_package(SQLite3 REQUIRED)
if(SQLite3_VERSION VERSION_LESS 3.24)
  message(FATAL_ERROR "Mergefort needs SQLite 3.24 or newer; found ${SQLite3_VERSION} "
                      "(Debian: apt-get install libsqlite3-dev)")
endif()

# One pkg-config module at a time, so the message names the one that is missing or too old.
function(mergefort_require_module prefix module version package)
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET "${module}>=${version}")
  if(NOT ${prefix}_FOUND)
    pkg_get_variable(found_version ${module} version)
    if(found_version STREQUAL "")
      pkg_check_modules(${prefix}_ANY QUIET ${module})
      set(found_version "${${prefix}_ANY_VERSION}")
    endif()
    if(found_version STREQUAL "")
      set(found_version "none")
    endif()
    message(FATAL_ERROR "Mergefort needs ${module} ${version} or newer; found ${found_version} "
                        "(Debian: apt-get install ${package})")
  endif()
  message(STATUS "${module} ${${prefix}_VERSION}")
endfunction()

if(MERGEFORT_FRONTEND)
  mergefort_require_module(MF_SDL2 sdl2 2.0.22 libsdl2-dev)
  mergefort_require_module(MF_SDL2_IMAGE SDL2_image 2.6.0 libsdl2-image-dev)
  mergefort_require_module(MF_SDL2_TTF SDL2_ttf 2.0.15 libsdl2-ttf-dev)
  mergefort_require_module(MF_SDL2_MIXER SDL2_mixer 2.0.4 libsdl2-mixer-dev)
  # All four SDL modules as one target: what the build-time tools and the checks below link.
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig>=2.13)

  # SDL's add-ons and fontconfig bring some seventy libraries along; loading them at start took
  # most of a headless run's time. Where the system has dlopen, the front end opens them on
  # first use (src/frontend/lazy_library.hpp) and links SDL2 alone. The browser build and
  # systems without dlopen link them as usual.
  include(CheckIncludeFileCXX)
  check_include_file_cxx(dlfcn.h MERGEFORT_HAS_DLFCN)
  if(EMSCRIPTEN OR NOT MERGEFORT_HAS_DLFCN)
    set(lazy_default OFF)
  else()
    set(lazy_default ON)
  endif()
  option(MERGEFORT_LAZY_LIBRARIES
         "Open SDL2_image, SDL2_ttf, SDL2_mixer and fontconfig on first use, not at start"
         ${lazy_default})
  add_library(mf_frontend_libraries INTERFACE)
  if(MERGEFORT_LAZY_LIBRARIES)
    # Their headers only; the functions come from src/frontend/*_loader.cpp.
    foreach(module MF_SDL2_IMAGE MF_SDL2_TTF MF_SDL2_MIXER FONTCONFIG)
      target_include_directories(mf_frontend_libraries INTERFACE
        $<TARGET_PROPERTY:PkgConfig::${module},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
    target_link_libraries(mf_frontend_libraries INTERFACE PkgConfig::MF_SDL2 ${CMAKE_DL_LIBS})
  else()
    target_link_libraries(mf_frontend_libraries INTERFACE PkgConfig::SDL2 PkgConfig::FONTCONFIG)
  endif()
  find_package(ZLIB)
  if(NOT ZLIB_FOUND)
    message(FATAL_ERROR "Mergefort needs zlib (Debian: apt-get install zlib1g-dev)")
  endif()
  mergefort_require_module(MF_LIBDEFLATE libdeflate 1.0 libdeflate-dev)

  # Every picture of the game is an SVG: an SDL2_image built without its SVG loader would draw
  # placeholders only. A small program reads one and says. It is built with CMAKE_CXX_FLAGS, so
  # with -fsanitize=address it runs under LeakSanitizer, which would fail it for what SDL keeps
  # until exit: leak checks are off for it, and its exit code tells a program that did not run
  # from a loader that read nothing.
  if(NOT DEFINED CACHE{MERGEFORT_SVG_LOADS} AND NOT CMAKE_CROSSCOMPILING)
    include(CheckCXXSourceRuns)
    set(CMAKE_REQUIRED_LIBRARIES PkgConfig::SDL2)
    check_cxx_source_runs([[
      #include <SDL2/SDL_image.h>
      extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
      extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
      int main() {
        const char svg[] = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
                           "<rect width='4' height='4' fill='red'/></svg>";
        SDL_RWops* rw = SDL_RWFromConstMem(svg, sizeof svg - 1);
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 4, 4);
        SDL_RWclose(rw);
        const int loaded = s && s->w == 4;
        SDL_FreeSurface(s);
        return loaded ? 0 : 3;
      }]] MERGEFORT_SVG_LOADS)
    unset(CMAKE_REQUIRED_LIBRARIES)
    if(NOT MERGEFORT_SVG_LOADS)
      set(why_svg "${MERGEFORT_SVG_LOADS_EXITCODE}")
      unset(MERGEFORT_SVG_LOADS CACHE)
      if(why_svg STREQUAL "3")
        message(FATAL_ERROR "Mergefort needs SDL2_image with its SVG loader; this one cannot "
                            "read an SVG (Debian's libsdl2-image-dev can)")
      else()
        message(FATAL_ERROR "The check of SDL2_image's SVG loader did not run to its end (exit "
                            "'${why_svg}'): a program built with CMAKE_CXX_FLAGS "
                            "'${CMAKE_CXX_FLAGS}' and linked with SDL2_image fails before it "
                            "reads an SVG. See CMakeFiles/CMakeConfigureLog.yaml (or "
                            "CMakeError.log) for its output; for sanitizers use "
                            "-DMERGEFORT_SANITIZE=ON.")
      endif()
    endif()
  endif()
endif()
