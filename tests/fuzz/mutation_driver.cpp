// A small stand-in for libFuzzer where it is not there (g++ builds): reads the seed inputs
// (files, or every file of a folder), then feeds the harness random mutations of them until
// -max_total_time seconds or -runs inputs have gone by. An input that crashes the harness is
// written to crash-<harness> in the working folder before the process dies, as libFuzzer does.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzz_target.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The input being tried, for the crash handler (which may only write what is already there).
const Bytes* gCurrent = nullptr;
char gCrashFile[512] = "crash-input";

extern "C" void OnCrash(int signal) {
  const int fd = ::open(gCrashFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0 && gCurrent) {
    const ssize_t written = ::write(fd, gCurrent->data(), gCurrent->size());
    (void)written;
    ::close(fd);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Pieces that move parsers into their rarer paths: brackets, quotes, escapes, numbers at the
// edge of their types, and the tags and headers of the formats fuzzed here.
const std::string kTokens[] = {"{",
                               "}",
                               "[",
                               "]",
                               "\"",
                               "\\",
                               ":",
                               ",",
                               "0",
                               "-1",
                               "1e400",
                               "2147483647",
                               "0.01",
                               "nan",
                               "\n",
                               "<stop/>",
                               "<stop ",
                               "</",
                               "/>",
                               "<path d=\"",
                               "url(#",
                               "(",
                               ")",
                               "?",
                               "n%",
                               "plural=",
                               "Language: ",
                               "\x04",
                               std::string("\0", 1),
                               "stroke-dasharray=\"",
                               "viewBox=\"0 0 ",
                               "\xde\x12\x04\x95"};

Bytes Mutate(Bytes input, const std::vector<Bytes>& seeds, std::mt19937& rnd) {
  auto below = [&](std::size_t n) {
    return n == 0 ? std::size_t{0} : std::uniform_int_distribution<std::size_t>(0, n - 1)(rnd);
  };
  const int steps = 1 + static_cast<int>(below(8));
  for (int step = 0; step < steps; ++step) {
    switch (below(7)) {
      case 0:  // flip a bit
        if (!input.empty()) input[below(input.size())] ^= static_cast<std::uint8_t>(1u << below(8));
        break;
      case 1:  // set a byte
        if (!input.empty()) input[below(input.size())] = static_cast<std::uint8_t>(rnd());
        break;
      case 2: {  // insert a token
        const std::string& token = kTokens[below(std::size(kTokens))];
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(below(input.size() + 1)),
                     token.begin(), token.end());
        break;
      }
      case 3: {  // cut a run
        if (input.empty()) break;
        const std::size_t at = below(input.size()),
                          n = 1 + below(std::min<std::size_t>(64, input.size() - at));
        input.erase(input.begin() + static_cast<std::ptrdiff_t>(at),
                    input.begin() + static_cast<std::ptrdiff_t>(at + n));
        break;
      }
      case 4: {  // repeat a run, sometimes many times (nesting, long strings)
        if (input.empty() || input.size() > 200000) break;
        const std::size_t at = below(input.size()),
                          n = 1 + below(std::min<std::size_t>(16, input.size() - at));
        const Bytes run(input.begin() + static_cast<std::ptrdiff_t>(at),
                        input.begin() + static_cast<std::ptrdiff_t>(at + n));
        const std::size_t times = below(4) == 0 ? 1 + below(2000) : 1 + below(4);
        for (std::size_t i = 0; i < times; ++i)
          input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
        break;
      }
      case 5: {  // splice in a part of another seed
        const Bytes& other = seeds[below(seeds.size())];
        if (other.empty()) break;
        const std::size_t from = below(other.size()),
                          n = 1 + below(std::min<std::size_t>(256, other.size() - from));
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(below(input.size() + 1)),
                     other.begin() + static_cast<std::ptrdiff_t>(from),
                     other.begin() + static_cast<std::ptrdiff_t>(from + n));
        break;
      }
      default:  // cut it short
        input.resize(below(input.size() + 1));
        break;
    }
  }
  return input;
}

void AddSeed(const std::filesystem::path& path, std::vector<Bytes>& seeds) {
  std::ifstream in(path, std::ios::binary);
  seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  long long runs = -1;
  unsigned seed = static_cast<unsigned>(std::random_device{}());
  std::vector<Bytes> seeds;
  const std::string harness = std::filesystem::path(argv[0]).filename().string();
  std::snprintf(gCrashFile, sizeof gCrashFile, "crash-%s", harness.c_str());
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("-max_total_time=", 0) == 0) {
      seconds = std::atof(a.c_str() + 16);
    } else if (a.rfind("-runs=", 0) == 0) {
      runs = std::atoll(a.c_str() + 6);
    } else if (a.rfind("-seed=", 0) == 0) {
      seed = static_cast<unsigned>(std::strtoul(a.c_str() + 6, nullptr, 10));
    } else if (a.rfind("-", 0) == 0) {
      // Other libFuzzer flags mean nothing here.
    } else if (std::filesystem::is_directory(a)) {
      for (const auto& entry : std::filesystem::directory_iterator(a))
        if (entry.is_regular_file()) AddSeed(entry.path(), seeds);
    } else {
      AddSeed(a, seeds);
    }
  }
  if (seeds.empty()) seeds.emplace_back();
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, OnCrash);

  std::mt19937 rnd(seed);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long long done = 0;
  for (const Bytes& s : seeds) {  // every seed as it is first
    gCurrent = &s;
    LLVMFuzzerTestOneInput(s.data(), s.size());
    ++done;
  }
  while ((runs < 0 || done < runs) && std::chrono::steady_clock::now() < end) {
    const Bytes input = Mutate(seeds[rnd() % seeds.size()], seeds, rnd);
    gCurrent = &input;
    LLVMFuzzerTestOneInput(input.data(), input.size());
    ++done;
  }
  gCurrent = nullptr;
  std::cout << harness << ": " << done << " inputs (seed " << seed << "), no crash\n";
  return 0;
}
