/*
 * Keeps the frame's clear as a list of boxes and fills them only when a draw needs the colour
 * beneath it. Begin starts with one box for the whole output; covers cut pieces out of the list,
 * touches fill the boxes they meet, and PayAll fills the rest. Covers and touches must be
 * announced before the draw itself, since a box filled afterwards would paint over it.
 */
#include "frontend/owed_clear.hpp"

#include "frontend/rect_parts.hpp"

namespace mf::frontend {

namespace {

// A cover that would split what is owed into more boxes than this fills the box instead.
constexpr std::size_t kMaxBoxes = 16;

}  // namespace

void OwedClear::Begin(SDL_Color color) {
  boxes_.clear();
  color_ = color;
  color_.a = 255;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  const bool plain = sx == 1 && sy == 1 && viewport.x == 0 && viewport.y == 0 && viewport.w == w &&
                     viewport.h == h && !SDL_GetRenderTarget(renderer_);
  SDL_SetRenderDrawColor(renderer_, color_.r, color_.g, color_.b, 255);
  if (!plain || w <= 0 || h <= 0) {
    SDL_RenderClear(renderer_);
    return;
  }
  output_ = {0, 0, w, h};
  boxes_.push_back(output_);
  active_ = true;
}

bool OwedClear::Owe(const SDL_Rect& px, SDL_Color color) {
  SDL_Rect clip{}, box{};
  if (!active_ || color.r != color_.r || color.g != color_.g || color.b != color_.b ||
      color.a != 255 || !OnCanvas(clip))
    return false;
  if (!SDL_IntersectRect(&px, &clip, &box)) return true;  // nothing of it shows
  // Cutting the area out first keeps the boxes from overlapping. After a false from the next line
  // the area is no longer owed, so the caller has to fill it.
  CoverOwed(box);
  if (boxes_.size() >= kMaxBoxes) return false;
  boxes_.push_back(box);
  return true;
}

bool OwedClear::OnCanvas(SDL_Rect& clip) const {
  if (SDL_GetRenderTarget(renderer_)) return false;
  clip = output_;
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect c{};
    SDL_RenderGetClipRect(renderer_, &c);
    if (!SDL_IntersectRect(&c, &output_, &clip)) clip = {};
  }
  return true;
}

void OwedClear::TouchOwed(const SDL_Rect& px) {
  SDL_Rect clip{}, drawn{};
  if (!OnCanvas(clip) || !SDL_IntersectRect(&px, &clip, &drawn)) return;
  PayMeeting(drawn);
}

void OwedClear::PayMeeting(const SDL_Rect& px) {
  for (std::size_t i = 0; i < boxes_.size();) {
    if (SDL_HasIntersection(&boxes_[i], &px)) {
      Fill(boxes_[i]);
      // The last box moves into the gap, so `i` stays put to test that one next.
      boxes_[i] = boxes_.back();
      boxes_.pop_back();
    } else {
      ++i;
    }
  }
}

void OwedClear::CoverOwed(const SDL_Rect& px) {
  SDL_Rect clip{}, cover{};
  if (!OnCanvas(clip) || !SDL_IntersectRect(&px, &clip, &cover)) return;
  scratch_.clear();
  for (const SDL_Rect& b : boxes_) {
    SDL_Rect in{};
    if (!SDL_IntersectRect(&b, &cover, &in)) {
      scratch_.push_back(b);
      continue;
    }
    // What of the box lies outside the cover stays owed.
    for (const SDL_Rect& p : PartsAround(b, in)) {
      if (p.w > 0 && p.h > 0) scratch_.push_back(p);
    }
  }
  // boxes_ is still untouched here, so PayMeeting works on the list as it was before the cut.
  if (scratch_.size() > kMaxBoxes) {
    // Too many pieces: the boxes the cover meets are filled now (the copy overwrites them).
    PayMeeting(cover);
    return;
  }
  boxes_.swap(scratch_);
}

void OwedClear::PayAll() {
  active_ = false;
  SDL_Rect clip{};
  if (boxes_.empty() || !OnCanvas(clip)) return;
  for (const SDL_Rect& b : boxes_) Fill(b);
  boxes_.clear();
}

void OwedClear::Fill(const SDL_Rect& box) {
  // The box may reach past the clip, which a clear ignores, so the clip is lifted and then put
  // back. The draw colour and blend mode are not put back: callers set their own after a touch.
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  SDL_Rect clip{};
  if (clipped) {
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, color_.r, color_.g, color_.b, 255);
  SDL_RenderFillRect(renderer_, &box);
  if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
}

}  // namespace mf::frontend
