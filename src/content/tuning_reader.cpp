#include "content/tuning_reader.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

#include "content/tuning_fields.hpp"

namespace mf::content {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// A float as the shortest decimal that reads back as the same float, so the printed file says
// 1.6 and not 1.600000023841858.
double Shortest(float value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

// A bound as people write it: 60, not 60.0.
std::string Spelled(double value) {
  if (value == std::floor(value) && std::fabs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  return Json(value).dump();
}

// A key as the message shows it: on one line, its control characters escaped as JSON writes
// them ("k\night" stays a key, not a line break in the message).
std::string Printable(const std::string& key) {
  std::string out;
  for (const char c : key) {
    if (static_cast<unsigned char>(c) >= 0x20) {
      out += c;
    } else {
      const std::string escaped = Json(std::string(1, c)).dump();
      out += escaped.substr(1, escaped.size() - 2);
    }
  }
  return out;
}

// How deep the file's arrays and objects nest, read from the text alone, without recursion and
// without a parse: the parser builds its tree by recursion, so a file of 50,000 brackets would
// run out of stack before any check. Brackets inside strings do not count.
std::size_t NestingDepth(std::string_view text) {
  std::size_t depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

// The most a file can usefully nest: the parts of the longest key (enemies.knight.health is
// three objects deep; a list such as rewards.drops sits one inside its two).
struct DepthCounter {
  std::size_t deepest = 0;
  template <class Field, class Accepted>
  void operator()(const char* key, const Field&, const Accepted&) {
    const std::string_view k(key);
    const std::size_t parts = static_cast<std::size_t>(std::count(k.begin(), k.end(), '.')) + 1;
    deepest = std::max(deepest, parts + (std::is_same_v<Accepted, Names> ? 1 : 0));
  }
};
std::size_t DeepestKey() {
  DepthCounter counter;
  const Tuning tuning;
  EachTuningField(tuning, counter);
  return counter.deepest;
}

// Every leaf of `node` under its dotted path; objects are walked into, anything else is a leaf.
void Flatten(const Json& node, const std::string& prefix, std::map<std::string, Json>& out) {
  for (const auto& [key, value] : node.items()) {
    const std::string path = prefix.empty() ? key : prefix + "." + key;
    if (value.is_object()) {
      Flatten(value, path, out);
    } else {
      out[path] = value;
    }
  }
}

// Takes the values that `leaves` holds for each field; the first value that does not fit
// stops it with a message.
class Taker {
 public:
  explicit Taker(std::map<std::string, Json>& leaves) : leaves_(leaves) {}
  std::string error;

  void operator()(const char* key, int& field, IntRange range) {
    const Json* value = Take(key);
    if (!value) return;
    const bool whole = value->is_number_integer();
    const long long n = whole ? value->get<long long>() : 0;
    if (!whole || n < range.min || n > range.max) {
      Fail(key,
           "a whole number from " + std::to_string(range.min) + " to " + std::to_string(range.max),
           *value);
      return;
    }
    field = static_cast<int>(n);
  }

  void operator()(const char* key, float& field, FloatRange range) {
    const Json* value = Take(key);
    if (!value) return;
    const bool number = value->is_number();
    // Compared as the float it becomes, so a bound written as in the message is accepted.
    const float x = number ? static_cast<float>(value->get<double>()) : 0;
    if (!number || !(x >= range.min && x <= range.max)) {
      Fail(key,
           "a number from " + Spelled(Shortest(range.min)) + " to " + Spelled(Shortest(range.max)),
           *value);
      return;
    }
    field = x;
  }

  void operator()(const char* key, std::vector<std::string>& field, const Names& allowed) {
    const Json* value = Take(key);
    if (!value) return;
    std::string names;
    for (const char* name : allowed) names += std::string(names.empty() ? "" : ", ") + name;
    const std::string expected = "a list of names among " + names;
    if (!value->is_array()) return Fail(key, expected, *value);
    std::vector<std::string> list;
    for (const Json& item : *value) {
      const bool known = item.is_string() &&
                         std::any_of(allowed.begin(), allowed.end(), [&item](const char* name) {
                           return item.get<std::string>() == name;
                         });
      if (!known) return Fail(key, expected, item);
      list.push_back(item.get<std::string>());
    }
    field = std::move(list);
  }

 private:
  const Json* Take(const char* key) {
    if (!error.empty()) return nullptr;
    auto found = leaves_.find(key);
    if (found == leaves_.end()) return nullptr;
    taken_ = std::move(found->second);
    leaves_.erase(found);
    return &taken_;
  }
  void Fail(const char* key, const std::string& expected, const Json& got) {
    error = "key '" + std::string(key) + "': expected " + expected + ", got " +
            got.dump(-1, ' ', false, Json::error_handler_t::replace);
  }

  std::map<std::string, Json>& leaves_;
  Json taken_;
};

// Writes each field under its dotted path as nested objects.
class Writer {
 public:
  OrderedJson root = OrderedJson::object();

  void operator()(const char* key, const int& field, IntRange) { At(key) = field; }
  void operator()(const char* key, const float& field, FloatRange) { At(key) = Shortest(field); }
  void operator()(const char* key, const std::vector<std::string>& field, const Names&) {
    At(key) = field;
  }

 private:
  OrderedJson& At(std::string_view key) {
    OrderedJson* node = &root;
    for (;;) {
      const std::size_t dot = key.find('.');
      OrderedJson& child = (*node)[std::string(key.substr(0, dot))];
      if (dot == std::string_view::npos) return child;
      node = &child;
      key.remove_prefix(dot + 1);
    }
  }
};

}  // namespace

std::string ApplyTuning(std::string_view text, const std::string& fileName, Tuning& tuning) {
  static const std::size_t deepest = DeepestKey();
  if (NestingDepth(text) > deepest)
    return fileName + ": nested deeper than any key (more than " + std::to_string(deepest) +
           " levels)";
  const Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return fileName + ": not JSON (expected one object of tuning keys)";
  if (!parsed.is_object())
    return fileName + ": expected one JSON object of tuning keys, got " +
           parsed.dump(-1, ' ', false, Json::error_handler_t::replace);

  std::map<std::string, Json> leaves;
  Flatten(parsed, "", leaves);
  Tuning updated = tuning;
  Taker taker(leaves);
  EachTuningField(updated, taker);
  if (!taker.error.empty()) return fileName + ": " + taker.error;
  if (!leaves.empty()) return fileName + ": unknown key '" + Printable(leaves.begin()->first) + "'";
  // Checked on the merged numbers: a file may move either end, and a range upside down is a
  // slip of the pen that would otherwise pass unseen.
  for (const OrderedPair& pair : TuningOrderedPairs()) {
    const float low = pair.low(updated), high = pair.high(updated);
    if (low > high)
      return fileName + ": key '" + pair.lowKey + "': expected at most " + pair.highKey + " (" +
             Spelled(Shortest(high)) + "), got " + Spelled(Shortest(low));
  }
  tuning = std::move(updated);
  return "";
}

std::string ApplyTuningFile(const std::filesystem::path& path, Tuning& tuning) {
  std::error_code ec;
  std::ifstream file(path);
  if (!file || std::filesystem::is_directory(path, ec)) return path.string() + ": cannot be read";
  std::ostringstream text;
  text << file.rdbuf();
  return ApplyTuning(text.str(), path.string(), tuning);
}

std::string TuningJson(const Tuning& tuning) {
  Writer writer;
  EachTuningField(tuning, writer);
  return writer.root.dump(2) + "\n";
}

}  // namespace mf::content
