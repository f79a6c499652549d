/*
 * Parses compiled gettext catalogues and looks up translations and plural forms in them. Read
 * passes a file's bytes to Parse, which checks each range before reading it and copies the
 * messages into a map; a failure yields an empty catalogue, not a half-filled one. Lookups build
 * the same key the file uses, and a miss gives back the English text. GetPlural also evaluates the
 * header's plural rule through PluralReader. Tr, TrC and TrN read the one catalogue held in
 * ActiveSlot, which Install replaces, and return copies.
 */
#include "platform/catalogue.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace mf {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr char kContextGlue = '\x04';

// Joins the parts as the .mo file does: msgid "Music" in context "sound switch" becomes "sound
// switch", byte 4, "Music". Without a context there is no glue byte either.
std::string Key(std::string_view msgid, std::string_view context) {
  if (context.empty()) return std::string(msgid);
  std::string key(context);
  key += kContextGlue;
  key += msgid;
  return key;
}

// The header is "Name: value" lines; the value of `name`, trimmed, or "".
std::string HeaderField(std::string_view header, std::string_view name) {
  std::size_t at = 0;
  while (at < header.size()) {
    std::size_t end = header.find('\n', at);
    if (end == std::string_view::npos) end = header.size();
    std::string_view line = header.substr(at, end - at);
    // The colon must follow the name directly, so asking for "Language" passes over a
    // "Language-Team: ..." line.
    if (line.size() > name.size() && line.substr(0, name.size()) == name &&
        line[name.size()] == ':') {
      line.remove_prefix(name.size() + 1);
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
      while (!line.empty() && (line.back() == ' ' || line.back() == ';')) line.remove_suffix(1);
      return std::string(line);
    }
    at = end + 1;
  }
  return {};
}

// The part of a Plural-Forms value after "plural=".
std::string PluralRule(std::string_view forms) {
  // "nplurals=" does not match, because an 's' stands between "plural" and '='. From "nplurals=2;
  // plural=(n != 1)" the result is "(n != 1)".
  const std::size_t at = forms.find("plural=");
  if (at == std::string_view::npos) return "n != 1";
  std::string_view rule = forms.substr(at + 7);
  if (std::size_t end = rule.find(';'); end != std::string_view::npos) rule = rule.substr(0, end);
  return std::string(rule);
}

// A reader of the C subset gettext's plural rules use: n, numbers, ( ), ! * / % + - < <= > >=
// == != && || and ? :. A malformed rule reads as 0 (the first form).
// Parentheses, '!' and '?' nest by recursion, so the depth is bounded: a rule of 200,000 '('
// would otherwise run out of stack. Real rules nest a few levels (Arabic's six forms, seven).
constexpr int kMaxPluralDepth = 64;

// Computes the value while it reads, one method per precedence level from Ternary (loosest) down
// to Unary. For "n%10>=2 && n%10<=4 ? 1 : 2" and n = 23, both comparisons see 3 and the result is
// 1; n = 25 gives 2. An error clears ok_ for good but reading goes on, so only Read's result tells
// whether the number counts. An object serves one Read, since at_ is not set back.
class PluralReader {
 public:
  PluralReader(std::string_view text, std::uint64_t n) : s_(text), n_(n) {}
  bool Read(std::uint64_t& out) {
    out = Ternary();
    Skip();
    return ok_ && at_ == s_.size();
  }

 private:
  void Skip() {
    while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_]))) ++at_;
  }
  bool Eat(std::string_view op) {
    Skip();
    if (s_.substr(at_, op.size()) != op) return false;
    // "<" must not take the first half of "<=", nor "!" of "!=", nor "=" alone.
    if (op.size() == 1 && at_ + 1 < s_.size() && s_[at_ + 1] == '=' &&
        (op == "<" || op == ">" || op == "!"))
      return false;
    at_ += op.size();
    return true;
  }
  // Counts one level of nesting while it lives; past the bound the rule is unreadable.
  struct Level {
    explicit Level(PluralReader& r) : reader(r) {
      if (++reader.depth_ > kMaxPluralDepth) reader.ok_ = false;
    }
    ~Level() { --reader.depth_; }
    bool tooDeep() const { return reader.depth_ > kMaxPluralDepth; }
    PluralReader& reader;
  };

  std::uint64_t Ternary() {
    const Level level(*this);
    if (level.tooDeep()) return 0;
    std::uint64_t c = Or();
    if (!Eat("?")) return c;
    // Both branches are read and computed whatever c is, because reading is what moves at_ past
    // them. The last branch is a Ternary again, so "a ? 0 : b ? 1 : 2" groups to the right.
    std::uint64_t a = Ternary();
    if (!Eat(":")) ok_ = false;
    std::uint64_t b = Ternary();
    return c ? a : b;
  }
  // And() stands before v in the loop so that it runs even when v is already 1; with v first, ||
  // would skip the call and leave the right operand unread. The && loop below is ordered the same
  // way.
  std::uint64_t Or() {
    std::uint64_t v = And();
    while (Eat("||")) v = (And() || v) ? 1 : 0;
    return v;
  }
  std::uint64_t And() {
    std::uint64_t v = Equality();
    while (Eat("&&")) v = (Equality() && v) ? 1 : 0;
    return v;
  }
  std::uint64_t Equality() {
    std::uint64_t v = Relation();
    for (;;) {
      if (Eat("=="))
        v = v == Relation();
      else if (Eat("!="))
        v = v != Relation();
      else
        return v;
    }
  }
  std::uint64_t Relation() {
    std::uint64_t v = Sum();
    for (;;) {
      if (Eat("<="))
        v = v <= Sum();
      else if (Eat(">="))
        v = v >= Sum();
      else if (Eat("<"))
        v = v < Sum();
      else if (Eat(">"))
        v = v > Sum();
      else
        return v;
    }
  }
  std::uint64_t Sum() {
    std::uint64_t v = Product();
    for (;;) {
      if (Eat("+"))
        v += Product();
      else if (Eat("-"))
        v -= Product();
      else
        return v;
    }
  }
  std::uint64_t Product() {
    std::uint64_t v = Unary();
    for (;;) {
      if (Eat("*")) {
        v *= Unary();
      } else if (Eat("/") || Eat("%")) {
        const bool divide = s_[at_ - 1] == '/';
        std::uint64_t d = Unary();
        // Integer division by zero is undefined in C++, so the rule is given up as unreadable
        // instead.
        if (d == 0) {
          ok_ = false;
          return 0;
        }
        v = divide ? v / d : v % d;
      } else {
        return v;
      }
    }
  }
  std::uint64_t Unary() {
    // Each parenthesis takes two levels, one here and one in the Ternary it opens, so the bound of
    // 64 lets 31 pairs nest.
    const Level level(*this);
    if (level.tooDeep()) return 0;
    if (Eat("!")) return Unary() == 0;
    Skip();
    if (Eat("(")) {
      std::uint64_t v = Ternary();
      if (!Eat(")")) ok_ = false;
      return v;
    }
    if (at_ < s_.size() && s_[at_] == 'n') {
      ++at_;
      return n_;
    }
    if (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) {
      std::uint64_t v = 0;
      while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_])))
        v = v * 10 + static_cast<std::uint64_t>(s_[at_++] - '0');
      return v;
    }
    ok_ = false;
    return 0;
  }

  std::string_view s_;
  std::uint64_t n_;
  std::size_t at_ = 0;
  int depth_ = 0;
  bool ok_ = true;
};

// A translation may run longer than its English (German often does, by half, twice for a word
// such as "BUY"), but not without bound: one that is many times its source is no translation
// and would make every label that shows it a raster of megabytes.
constexpr std::size_t kMaxGrowth = 4, kMaxGrowthSlack = 32;
// gettext's languages need at most six plural forms.
constexpr std::size_t kMaxPluralForms = 8;

// Each part of `joined` (parts cut at '\0').
template <class F>
void EachPart(std::string_view joined, F&& f) {
  for (;;) {
    const std::size_t cut = joined.find('\0');
    f(joined.substr(0, cut));
    if (cut == std::string_view::npos) return;
    joined.remove_prefix(cut + 1);
  }
}

// Whether `text` (the forms of one translation) fits its `id` (msgctxt, msgid and plural id).
bool TranslationFits(std::string_view id, std::string_view text) {
  // The context goes first, as its length would raise the limit. The limit comes from the longer
  // of singular and plural: "BUY" alone allows each form 3 * 4 + 32 = 44 bytes.
  if (std::size_t glue = id.find(kContextGlue); glue != std::string_view::npos)
    id.remove_prefix(glue + 1);
  std::size_t longestSource = 0, forms = 0;
  bool fits = true;
  EachPart(id, [&](std::string_view s) { longestSource = std::max(longestSource, s.size()); });
  EachPart(text, [&](std::string_view form) {
    ++forms;
    if (form.size() > longestSource * kMaxGrowth + kMaxGrowthSlack) fits = false;
  });
  return fits && forms <= kMaxPluralForms;
}

Catalogue& ActiveSlot() {
  static Catalogue active;
  return active;
}

}  // namespace

Catalogue Catalogue::Read(const std::filesystem::path& file, std::string* why) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (why) *why = "cannot be read";
    return {};
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(bytes, why);
}

Catalogue Catalogue::Parse(std::string_view bytes, std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return Catalogue{};
  };
  // Assembles four bytes by hand, so neither alignment nor the machine's byte order matters. It
  // checks no bounds: the caller must know that at + 4 lies within `bytes`.
  auto word = [&](std::size_t at, bool swap) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
      v |= swap ? byte << (8 * (3 - i)) : byte << (8 * i);
    }
    return v;
  };
  if (bytes.size() < 28) return fail("too short for a .mo file");
  bool swap = false;
  // The magic number reveals the byte order: a file beginning DE 12 04 95 is little-endian, one
  // beginning 95 04 12 DE is big-endian and has its later words read swapped.
  if (word(0, false) != kMagic) {
    swap = true;
    if (word(0, true) != kMagic) return fail("not a .mo file");
  }
  if ((word(4, swap) >> 16) > 1) return fail("a .mo revision this game cannot read");
  // Held in 64 bits, though the file's words have 32, so that count * 8 and the sums below cannot
  // wrap round and pass the checks. A table has 8 bytes per string: length, then offset.
  const std::uint64_t count = word(8, swap), originals = word(12, swap),
                      translations = word(16, swap);
  if (originals + count * 8 > bytes.size() || translations + count * 8 > bytes.size())
    return fail("its string tables lie past its end");
  auto string = [&](std::uint64_t table, std::uint64_t i, std::string_view& out) {
    const std::uint64_t length = word(table + i * 8, swap), offset = word(table + i * 8 + 4, swap);
    if (offset + length > bytes.size()) return false;
    out = bytes.substr(offset, length);
    return true;
  };
  Catalogue c;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::string_view id, text;
    if (!string(originals, i, id) || !string(translations, i, text))
      return fail("a string lies past its end");
    // The entry with the empty id is the header. It sets the rule and the language and is not
    // stored, so looking up "" gives "" and not the header's text.
    if (id.empty()) {
      c.pluralRule_ = PluralRule(HeaderField(text, "Plural-Forms"));
      c.language_ = HeaderField(text, "Language");
      continue;
    }
    if (text.empty()) continue;  // msgfmt leaves these out; an empty one is untranslated
    if (!TranslationFits(id, text)) {
      std::string_view shown = id.substr(id.find(kContextGlue) + 1);  // npos + 1 is 0
      shown = shown.substr(0, std::min<std::size_t>(shown.find('\0'), 40));
      return fail("the translation of \"" + std::string(shown) +
                  "\" is far longer than its English (" + std::to_string(text.size()) + " bytes)");
    }
    // Copies both strings, because the views point into `bytes`, which Read frees on return. Of
    // two equal ids, emplace keeps the first.
    c.messages_.emplace(std::string(id), std::string(text));
  }
  return c;
}

std::string_view Catalogue::Get(std::string_view msgid, std::string_view context) const {
  if (messages_.empty()) return msgid;
  auto it = messages_.find(Key(msgid, context));
  return it == messages_.end() ? msgid : std::string_view(it->second);
}

bool Catalogue::Has(std::string_view msgid, std::string_view context) const {
  return messages_.contains(Key(msgid, context));
}

std::string_view Catalogue::GetPlural(std::string_view singular, std::string_view plural,
                                      std::uint64_t n, std::string_view context) const {
  std::string key = Key(singular, context);
  key += '\0';
  key += plural;
  auto it = messages_.find(key);
  if (it == messages_.end()) return n == 1 ? singular : plural;
  std::string_view forms = it->second;
  // With the forms "Tag" and "Tage", the rule n != 1 and n = 5, the index is 1: one form is cut
  // off and "Tage" returned. However large the index, the loop ends at the last form.
  std::uint64_t index = PluralIndex(pluralRule_, n);
  // Form `index`, or the last one the translator gave when the rule asks for more.
  for (; index > 0; --index) {
    const std::size_t cut = forms.find('\0');
    if (cut == std::string_view::npos) break;
    forms.remove_prefix(cut + 1);
  }
  return forms.substr(0, forms.find('\0'));
}

std::uint64_t Catalogue::PluralIndex(std::string_view expression, std::uint64_t n) {
  std::uint64_t out = 0;
  return PluralReader(expression, n).Read(out) ? out : 0;
}

const Catalogue& Catalogue::Active() {
  return ActiveSlot();
}
// Replacing the catalogue frees its strings, so views taken earlier from Active() are no longer
// valid; the copies Tr returns are unaffected.
void Catalogue::Install(Catalogue catalogue) {
  ActiveSlot() = std::move(catalogue);
}

std::string Tr(std::string_view msgid) {
  return std::string(Catalogue::Active().Get(msgid));
}

std::string TrC(std::string_view context, std::string_view msgid) {
  return std::string(Catalogue::Active().Get(msgid, context));
}

std::string TrN(std::string_view singular, std::string_view plural, std::uint64_t n) {
  return std::string(Catalogue::Active().GetPlural(singular, plural, n));
}

// Makes one pass and does not scan inserted text again, so an argument holding "{1}" appears as it
// is. "WAVE {0}" with "7" gives "WAVE 7", and "{{0}" gives "{0}".
std::string FormatList(std::string_view pattern, const std::string* args, std::size_t count) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (c == '{') {
      std::size_t j = i + 1, index = 0;
      while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])))
        index = index * 10 + static_cast<std::size_t>(pattern[j++] - '0');
      // Needs at least one digit, a closing brace and an argument of that number; otherwise only
      // the '{' is copied below and the scan goes on with the next character.
      if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && index < count) {
        out += args[index];
        i = j;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace mf
