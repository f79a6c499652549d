#pragma once
// Programmer-error checks. They stay on in every build: a broken rule of the engine (a dead
// reference dereferenced, a scene changed from the wrong stage) stops the program with a
// message instead of corrupting the game.
#include <cstdio>
#include <cstdlib>

#define MF_ASSERT(cond, msg)                                                                      \
  do {                                                                                            \
    if (!(cond)) {                                                                                \
      std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, #cond, msg); \
      std::abort();                                                                               \
    }                                                                                             \
  } while (0)
