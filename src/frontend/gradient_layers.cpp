#include "frontend/gradient_layers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace mf::frontend {

namespace {

// One tag of the SVG text: where it starts and ends ('<' and one past '>'), its name and its
// attributes; `selfClosing` for "<x ... />".
struct Tag {
  std::size_t begin = std::string::npos, end = std::string::npos;
  std::string name;
  std::map<std::string, std::string> attributes;
  bool selfClosing = false;
  bool closing = false;  // "</x>"
};

// The tag that starts at `at` ('<'); a comment is a tag named "!--".
Tag ReadTag(const std::string& svg, std::size_t at) {
  Tag tag;
  if (at >= svg.size() || svg[at] != '<') return tag;
  if (svg.compare(at, 4, "<!--") == 0) {
    const std::size_t close = svg.find("-->", at);
    if (close == std::string::npos) return tag;
    tag.begin = at;
    tag.end = close + 3;
    tag.name = "!--";
    return tag;
  }
  const std::size_t close = svg.find('>', at);
  if (close == std::string::npos) return tag;
  std::size_t p = at + 1;
  if (svg[p] == '/') {
    tag.closing = true;
    ++p;
  }
  const std::size_t nameEnd = svg.find_first_of(" \t\r\n/>", p);
  tag.name = svg.substr(p, nameEnd - p);
  p = nameEnd;
  while (p < close) {
    p = svg.find_first_not_of(" \t\r\n", p);
    if (p >= close) break;
    if (svg[p] == '/') {
      tag.selfClosing = true;
      ++p;
      continue;
    }
    const std::size_t eq = svg.find('=', p);
    if (eq == std::string::npos || eq > close || eq + 1 >= svg.size() || svg[eq + 1] != '"')
      return {};
    const std::size_t valueEnd = svg.find('"', eq + 2);
    if (valueEnd == std::string::npos || valueEnd > close) return {};
    tag.attributes[svg.substr(p, eq - p)] = svg.substr(eq + 2, valueEnd - eq - 2);
    p = valueEnd + 1;
  }
  tag.begin = at;
  tag.end = close + 1;
  return tag;
}

bool Blank(const std::string& svg, std::size_t from, std::size_t to) {
  return svg.find_first_not_of(" \t\r\n", from) >= to;
}

// "50%" as 0.5, "0.5" as 0.5; false for anything else.
bool Fraction(const std::string& text, float* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (end == text.c_str()) return false;
  if (*end == '%' && end[1] == 0) {
    *out = v / 100;
    return true;
  }
  if (*end != 0) return false;
  *out = v;
  return true;
}

// A percentage alone ("72%"): bounding-box lengths the rasteriser reads as we do.
bool Percent(const std::string& text, float* out) {
  return !text.empty() && text.back() == '%' && Fraction(text, out);
}

// "#rrggbb" or "#rgb" as 0x00BBGGRR (the rasteriser's order); false for anything else.
bool Colour(const std::string& text, Uint32* out) {
  if (text.size() != 7 && text.size() != 4) return false;
  if (text[0] != '#') return false;
  char* end = nullptr;
  const unsigned long v = std::strtoul(text.c_str() + 1, &end, 16);
  if (*end != 0) return false;
  unsigned r, g, b;
  if (text.size() == 7) {
    r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
  } else {
    r = ((v >> 8) & 0xF) * 17, g = ((v >> 4) & 0xF) * 17, b = (v & 0xF) * 17;
  }
  *out = b << 16 | g << 8 | r;
  return true;
}

bool OnlyAttributes(const Tag& tag, std::initializer_list<const char*> allowed) {
  for (const auto& attribute : tag.attributes) {
    const auto& name = attribute.first;
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return name == a; }))
      return false;
  }
  return true;
}

// The rasteriser's rounding of x / 255.
inline int Div255(int x) {
  return ((x + 1) * 257) >> 16;
}

// The rasteriser's blend of two colours, `u` of the way from c0 to c1.
Uint32 Lerp(Uint32 c0, Uint32 c1, float u) {
  const int iu = static_cast<int>(std::clamp(u, 0.0f, 1.0f) * 256.0f);
  Uint32 out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = (c0 >> shift) & 0xFF, b = (c1 >> shift) & 0xFF;
    out |= static_cast<Uint32>((a * (256 - iu) + b * iu) >> 8) << shift;
  }
  return out;
}

// Whether `tag` is a rect that covers the whole viewBox with a fill and nothing else.
bool Covers(const Tag& tag, Vector2 size) {
  if (tag.name != "rect" || !tag.selfClosing ||
      !OnlyAttributes(tag, {"x", "y", "width", "height", "fill"}))
    return false;
  auto number = [&](const char* key, float fallback) {
    auto it = tag.attributes.find(key);
    if (it == tag.attributes.end()) return fallback;
    char* end = nullptr;
    const float v = std::strtof(it->second.c_str(), &end);
    return *end == 0 && end != it->second.c_str() ? v : -1.0f;
  };
  return number("x", 0) == 0 && number("y", 0) == 0 && number("width", -1) == size.x &&
         number("height", -1) == size.y && tag.attributes.count("fill");
}

}  // namespace

std::optional<GradientLayers::Layer> GradientLayers::Parse(const std::string& svg,
                                                           const std::string& fill, Vector2 size) {
  Layer layer;
  Uint32 plain = 0;
  if (Colour(fill, &plain)) {
    // A plain fill: one colour for every parameter.
    std::fill(std::begin(layer.colours), std::end(layer.colours), plain | 0xFF000000u);
    return layer;
  }
  if (fill.size() < 7 || fill.compare(0, 5, "url(#") != 0 || fill.back() != ')') return {};
  const std::string id = fill.substr(5, fill.size() - 6);
  const std::size_t idAt = svg.find("id=\"" + id + "\"");
  if (idAt == std::string::npos) return {};
  const std::size_t open = svg.rfind('<', idAt);
  const Tag gradient = ReadTag(svg, open);
  if (gradient.end == std::string::npos || gradient.selfClosing) return {};
  if (gradient.attributes.count("id") == 0 || gradient.attributes.at("id") != id) return {};
  // Bounding-box units: the rect covers the viewBox, so the box is the viewBox.
  const float sw = size.x, sh = size.y;
  auto percent = [&](const char* key, float fallback, float* out) {
    auto it = gradient.attributes.find(key);
    if (it == gradient.attributes.end()) {
      *out = fallback;
      return true;
    }
    return Percent(it->second, out);
  };
  if (gradient.name == "linearGradient") {
    if (!OnlyAttributes(gradient, {"id", "x1", "y1", "x2", "y2"})) return {};
    float x1, y1, x2, y2;
    if (!percent("x1", 0, &x1) || !percent("y1", 0, &y1) || !percent("x2", 1, &x2) ||
        !percent("y2", 0, &y2))
      return {};
    // The parameter along the line, as the inverse of the line's frame in the rasteriser's
    // own float and double steps (a step off is a whole colour of the table).
    const float ax = x1 * sw, ay = y1 * sh, dx = x2 * sw - ax, dy = y2 * sh - ay;
    const double det = static_cast<double>(dy) * dy + static_cast<double>(dx) * dx;
    if (det < 1e-6) return {};
    layer.kx = static_cast<float>(dx / det);
    layer.ky = static_cast<float>(dy / det);
    layer.k0 =
        static_cast<float>((-static_cast<double>(dx) * ax - static_cast<double>(dy) * ay) / det);
  } else if (gradient.name == "radialGradient") {
    if (!OnlyAttributes(gradient, {"id", "cx", "cy", "r"})) return {};
    float cx, cy, r;
    if (!percent("cx", 0.5f, &cx) || !percent("cy", 0.5f, &cy) || !percent("r", 0.5f, &r))
      return {};
    layer.radial = true;
    // The rasteriser measures a radius in bounding-box units against the box's diagonal over
    // √2 (a circle, not the ellipse of the box's proportions).
    const float radius = r * (std::sqrt(sw * sw + sh * sh) / std::sqrt(2.0f));
    if (radius <= 1e-3f) return {};
    const double inv = 1.0 / radius;
    layer.kx = layer.ky = static_cast<float>(inv);
    layer.k0 = static_cast<float>(-(cx * sw) * inv);
    layer.k1 = static_cast<float>(-(cy * sh) * inv);
  } else {
    return {};
  }

  struct Stop {
    float offset;
    Uint32 colour;
  };
  std::vector<Stop> stops;
  for (std::size_t at = gradient.end;;) {
    at = svg.find('<', at);
    const Tag tag = ReadTag(svg, at);
    if (tag.end == std::string::npos) return {};
    at = tag.end;
    if (tag.name == "!--") continue;
    if (tag.closing && tag.name == gradient.name) break;
    if (tag.name != "stop" || !tag.selfClosing ||
        !OnlyAttributes(tag, {"offset", "stop-color", "stop-opacity"}))
      return {};
    Stop stop{0, 0};
    float opacity = 1;
    if (auto it = tag.attributes.find("offset"); it != tag.attributes.end()) {
      if (!Fraction(it->second, &stop.offset)) return {};
    }
    if (auto it = tag.attributes.find("stop-color"); it != tag.attributes.end()) {
      if (!Colour(it->second, &stop.colour)) return {};
    }
    if (auto it = tag.attributes.find("stop-opacity"); it != tag.attributes.end()) {
      char* end = nullptr;
      opacity = std::strtof(it->second.c_str(), &end);
      if (*end != 0) return {};
    }
    stop.colour |= static_cast<Uint32>(std::clamp(opacity, 0.0f, 1.0f) * 255) << 24;
    stops.push_back(stop);
  }
  if (stops.size() < 2) return {};

  // The table of 256 colours, made step by step as the rasteriser makes it.
  Uint32* colours = layer.colours;
  const float first = std::clamp(stops.front().offset, 0.0f, 1.0f);
  int ia = static_cast<int>(first * 255.0f), ib = ia;
  for (int i = 0; i < ia; ++i) colours[i] = stops.front().colour;
  Uint32 last = stops.front().colour;
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    const Uint32 ca = stops[i].colour, cb = stops[i + 1].colour;
    last = cb;
    ia = static_cast<int>(std::clamp(stops[i].offset, 0.0f, 1.0f) * 255.0f);
    ib = static_cast<int>(std::clamp(stops[i + 1].offset, 0.0f, 1.0f) * 255.0f);
    const int count = ib - ia;
    if (count <= 0) continue;
    float u = 0;
    const float du = 1.0f / static_cast<float>(count);
    for (int j = 0; j < count; ++j) {
      colours[ia + j] = Lerp(ca, cb, u);
      u += du;
    }
  }
  for (int i = ib; i < 256; ++i) colours[i] = last;
  return layer;
}

GradientLayers GradientLayers::Take(std::string* text, Vector2 size) {
  const std::string& svg = *text;
  GradientLayers found;
  found.size_ = size;
  const std::size_t svgAt = svg.find("<svg");
  const Tag root = ReadTag(svg, svgAt);
  if (root.end == std::string::npos || size.x <= 0 || size.y <= 0) return found;

  // The first shape: past comments and the definitions.
  Tag base;
  for (std::size_t at = root.end;;) {
    at = svg.find('<', at);
    Tag tag = ReadTag(svg, at);
    if (tag.end == std::string::npos) break;
    if (tag.name == "!--") {
      at = tag.end;
      continue;
    }
    if (tag.name == "defs" && !tag.selfClosing) {
      const std::size_t close = svg.find("</defs>", tag.end);
      if (close == std::string::npos) break;
      at = close + 7;
      continue;
    }
    if (Covers(tag, size)) base = std::move(tag);
    break;
  }
  // The last shape: the tag just before "</svg>", with nothing but blanks between.
  Tag top;
  const std::size_t rootClose = svg.rfind("</svg>");
  if (rootClose != std::string::npos) {
    const std::size_t at = svg.rfind("<", rootClose - 1);
    Tag tag = ReadTag(svg, at);
    if (tag.end != std::string::npos && Blank(svg, tag.end, rootClose) && tag.begin != base.begin &&
        Covers(tag, size))
      top = std::move(tag);
  }

  if (base.begin != std::string::npos) found.base_ = Parse(svg, base.attributes.at("fill"), size);
  if (top.begin != std::string::npos) found.top_ = Parse(svg, top.attributes.at("fill"), size);
  // The top goes first so that the base's place in the text stays where it was found.
  if (found.top_) text->erase(top.begin, top.end - top.begin);
  if (found.base_) text->erase(base.begin, base.end - base.begin);
  return found;
}

void GradientLayers::PaintLayer(const Layer& layer, SDL_Surface* picture, bool under) const {
  // The rasteriser's sample points: whole pixels, in the art's units by its scale.
  const float scale = std::min(picture->w / size_.x, picture->h / size_.y);
  const float step = 1.0f / scale;
  auto lookUp = [&](float t) {
    return layer.colours[static_cast<int>(std::clamp(t * 255.0f, 0.0f, 255.0f))];
  };
  // Over an opaque pixel, as most of a backdrop is, a colour of the table adds its own
  // premultiplied part and keeps (255 - alpha) / 255 of the pixel's: worked out once a colour.
  struct Over {
    int r, g, b, keep;
  };
  Over over[256];
  for (int i = 0; i < 256; ++i) {
    const Uint32 c = layer.colours[i];
    const int ca = c >> 24;
    over[i] = {Div255((c & 0xFF) * ca), Div255(((c >> 8) & 0xFF) * ca),
               Div255(((c >> 16) & 0xFF) * ca), 255 - ca};
  }
  auto indexOf = [](float t) { return static_cast<int>(std::clamp(t * 255.0f, 0.0f, 255.0f)); };
  for (int y = 0; y < picture->h; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
    const float fy = static_cast<float>(y) / scale;
    // The sample point's x grows by a step a pixel, as the rasteriser's does (the same sums).
    float fx = 0;
    int x = 0;
    if (!under && layer.radial) {
      // The vignette's loop: the steps below, taken apart while the pixels are opaque.
      const float gy = fy * layer.ky + layer.k1, gy2 = gy * gy;
      for (; x < picture->w; ++x, fx += step) {
        const Uint32 p = row[x];
        if ((p >> 24) != 255) break;
        const float gx = fx * layer.kx + layer.k0;
        const Over& o = over[indexOf(std::sqrt(gx * gx + gy2))];
        const int r = o.r + Div255(o.keep * static_cast<int>((p >> 16) & 0xFF));
        const int g = o.g + Div255(o.keep * static_cast<int>((p >> 8) & 0xFF));
        const int b = o.b + Div255(o.keep * static_cast<int>(p & 0xFF));
        row[x] = 0xFF000000u | static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 |
                 static_cast<Uint32>(b);
      }
    }
    // A gradient that runs down the picture (or a plain fill) has one colour a row.
    const bool perRow = !layer.radial && layer.kx == 0;
    const Uint32 rowColour = lookUp(fy * layer.ky + layer.k0);
    for (; x < picture->w; ++x, fx += step) {
      const Uint32 p = row[x];
      const int pa = p >> 24;
      // What the rest covers wholly hides the base.
      if (under && pa == 255) continue;
      Uint32 c = rowColour;
      if (layer.radial) {
        const float gx = fx * layer.kx + layer.k0, gy = fy * layer.ky + layer.k1;
        c = lookUp(std::sqrt(gx * gx + gy * gy));
      } else if (!perRow) {
        c = lookUp(fx * layer.kx + fy * layer.ky + layer.k0);
      }
      const int ca = c >> 24;
      if (under && pa == 0) {
        row[x] = (c & 0xFF000000u) | (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
        continue;
      }
      if (!under && ca == 0) continue;
      if (!under && pa == 255) {
        // Over an opaque pixel, as most of a backdrop is: the same sums with nothing to undo.
        const int ia = 255 - ca;
        const int r = Div255((c & 0xFF) * ca) + Div255(ia * static_cast<int>((p >> 16) & 0xFF));
        const int g =
            Div255(((c >> 8) & 0xFF) * ca) + Div255(ia * static_cast<int>((p >> 8) & 0xFF));
        const int b = Div255(((c >> 16) & 0xFF) * ca) + Div255(ia * static_cast<int>(p & 0xFF));
        row[x] = 0xFF000000u | static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 |
                 static_cast<Uint32>(b);
        continue;
      }
      const int cr = c & 0xFF, cg = (c >> 8) & 0xFF, cb = (c >> 16) & 0xFF;
      // Straight ARGB in the picture; the rasteriser blends premultiplied colours, and its
      // layer colour is premultiplied by its full cover.
      const int pr = Div255(((p >> 16) & 0xFF) * pa), pg = Div255(((p >> 8) & 0xFF) * pa),
                pb = Div255((p & 0xFF) * pa);
      const int la = Div255(255 * ca);
      const int lr = Div255(cr * la), lg = Div255(cg * la), lb = Div255(cb * la);
      int r, g, b, a;
      if (under) {
        // The picture over the layer.
        const int ia = 255 - pa;
        r = pr + Div255(ia * lr), g = pg + Div255(ia * lg), b = pb + Div255(ia * lb);
        a = pa + Div255(ia * la);
      } else {
        const int ia = 255 - la;
        r = lr + Div255(ia * pr), g = lg + Div255(ia * pg), b = lb + Div255(ia * pb);
        a = la + Div255(ia * pa);
      }
      if (a > 0 && a < 255) {
        r = std::min(255, r * 255 / a), g = std::min(255, g * 255 / a),
        b = std::min(255, b * 255 / a);
      }
      row[x] = static_cast<Uint32>(a) << 24 | static_cast<Uint32>(r) << 16 |
               static_cast<Uint32>(g) << 8 | static_cast<Uint32>(b);
    }
  }
}

std::string GradientLayers::Fingerprint() const {
  std::string bytes;
  auto add = [&](const void* data, std::size_t size) {
    bytes.append(static_cast<const char*>(data), size);
  };
  if (empty()) return bytes;
  add(&size_.x, sizeof size_.x);
  add(&size_.y, sizeof size_.y);
  for (const std::optional<Layer>* layer : {&base_, &top_}) {
    bytes += *layer ? ((*layer)->radial ? 'r' : 'l') : '-';
    if (!*layer) continue;
    for (float k : {(*layer)->kx, (*layer)->ky, (*layer)->k0, (*layer)->k1}) add(&k, sizeof k);
    add((*layer)->colours, sizeof(*layer)->colours);
  }
  return bytes;
}

void GradientLayers::Paint(SDL_Surface* picture) const {
  if (empty() || !picture || SDL_LockSurface(picture) != 0) return;
  if (base_) PaintLayer(*base_, picture, true);
  if (top_) PaintLayer(*top_, picture, false);
  SDL_UnlockSurface(picture);
}

}  // namespace mf::frontend
