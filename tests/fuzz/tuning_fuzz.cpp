// The tuning reader on any bytes: it answers (takes the file or refuses it in one line) and
// never crashes; a file it takes prints back as JSON that reads back as the same numbers.
#include <cstdlib>
#include <string>

#include "content/tuning_reader.hpp"
#include "fuzz_target.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  mf::content::Tuning tuning;
  const std::string error = mf::content::ApplyTuning(text, "fuzz.json", tuning);
  if (!error.empty()) {
    if (error.find('\n') != std::string::npos || error.rfind("fuzz.json: ", 0) != 0) Fail(__LINE__);
    if (!(tuning == mf::content::Tuning{})) Fail(__LINE__);  // a refused file changes nothing
    return 0;
  }
  mf::content::Tuning again;
  if (!mf::content::ApplyTuning(mf::content::TuningJson(tuning), "printed.json", again).empty() ||
      !(again == tuning))
    Fail(__LINE__);
  return 0;
}
