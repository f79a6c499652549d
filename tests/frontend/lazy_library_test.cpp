// The add-on libraries are opened on first use: a library or a function that is not there
// must fail like a failing call of the library, with SDL's error saying why, and not crash.
#include "frontend/lazy_library.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using mf::frontend::LazyLibrary;

TEST(LazyLibrary, AMissingLibraryFailsTheCallAndSaysWhy) {
  LazyLibrary library("libmergefort-not-installed.so.0");
  EXPECT_EQ(library.Find<decltype(TTF_Init)>("TTF_Init"), nullptr);
  SDL_ClearError();
  EXPECT_EQ(library.Failed(-1), -1);
  EXPECT_NE(std::string(SDL_GetError()).find("libmergefort-not-installed.so.0"), std::string::npos)
      << SDL_GetError();
}

TEST(LazyLibrary, AMissingFunctionOfAPresentLibraryIsNamedInTheError) {
  LazyLibrary library("libSDL2_ttf-2.0.so.0");
  EXPECT_NE(library.Find<decltype(TTF_WasInit)>("TTF_WasInit"), nullptr);
  EXPECT_EQ(library.Find<decltype(TTF_WasInit)>("TTF_NoSuchCall"), nullptr);
  library.Failed();
  EXPECT_NE(std::string(SDL_GetError()).find("TTF_NoSuchCall"), std::string::npos)
      << SDL_GetError();
}

TEST(LazyLibrary, TheGamesCallsReachTheLibrary) {
  // Through the forwarders: text can be set up as with the library linked.
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  EXPECT_NE(TTF_WasInit(), 0);
  EXPECT_EQ(TTF_OpenFont("/nonexistent/font.ttf", 12), nullptr);
  EXPECT_STRNE(TTF_GetError(), "");
}

TEST(LazyLibrary, TheGameStartsWithoutTheAddOnLibraries) {
  // What the dynamic loader maps at the game's start (glibc's listing, as ldd prints it).
  std::string listing;
  if (FILE* pipe = ::popen("LD_TRACE_LOADED_OBJECTS=1 '" MERGEFORT_BINARY "'", "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) listing += line;
    ::pclose(pipe);
  }
  ASSERT_NE(listing.find("libSDL2-2.0.so"), std::string::npos) << listing;
  for (const char* late : {"libSDL2_image", "libSDL2_ttf", "libSDL2_mixer", "libfontconfig"})
    EXPECT_EQ(listing.find(late), std::string::npos) << late << " is loaded at start";
}

}  // namespace
