// The catalogue reader on any bytes: a .mo file is read or refused, never crashes; every
// translation it keeps is looked up, in every plural form, and each stays within its bound.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_target.hpp"
#include "platform/catalogue.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The bytes as a plural rule too: the reader of rules takes text from the file's header.
  for (std::uint64_t n : {0ull, 1ull, 2ull, 5ull, 11ull, 101ull, ~0ull})
    (void)mf::Catalogue::PluralIndex(bytes, n);
  std::string why;
  const mf::Catalogue catalogue = mf::Catalogue::Parse(bytes, &why);
  if (!catalogue.empty() && !why.empty()) Fail(__LINE__);
  for (const auto& [key, text] : catalogue.messages()) {
    std::string_view id = key, context;
    if (const std::size_t glue = id.find('\x04'); glue != std::string_view::npos) {
      context = id.substr(0, glue);
      id.remove_prefix(glue + 1);
    }
    if (const std::size_t cut = id.find('\0'); cut != std::string_view::npos) {
      for (std::uint64_t n : {0ull, 1ull, 2ull, 5ull, 22ull})
        if (catalogue.GetPlural(id.substr(0, cut), id.substr(cut + 1), n, context).size() >
            std::max(text.size(), key.size()))  // a form, or the English when not found
          Fail(__LINE__);
    } else if (key.size() == id.size() + context.size() + (context.empty() ? 0 : 1) &&
               catalogue.Get(id, context) != text) {  // (an empty context is none at all)
      Fail(__LINE__);
    }
    if (text.size() > 8 * (4 * key.size() + 32) + 7) Fail(__LINE__);  // bounded by its source
  }
  return 0;
}
