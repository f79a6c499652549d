#pragma once
// What every harness here defines: libFuzzer's entry point, called once per input. Built with
// clang's -fsanitize=fuzzer (MERGEFORT_LIBFUZZER=ON) libFuzzer drives it; otherwise
// mutation_driver.cpp does, with the same flags (README.md).
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#include <cstdio>
#include <cstdlib>

/// A property the harness checks does not hold: says which, and ends as a crash does.
[[noreturn]] inline void Fail(int line) {
  std::fprintf(stderr, "fuzz harness: the check at line %d does not hold\n", line);
  std::abort();
}
