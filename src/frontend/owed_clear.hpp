#pragma once
// OwedClear: a deferred clear of the canvas: the frame's clear is left owed until something is
// drawn where it is due, and done only where nothing covers it.
//
// Most of the canvas is covered each frame by opaque pictures copied without blending (the
// battlefield, the board's floor): clearing it first writes every pixel of the canvas (3.7 MB)
// for nothing. Instead the clear is owed as a few boxes of output pixels that nothing has been
// drawn on yet. A copy that overwrites a box's pixels outright takes them off what is owed;
// anything else drawn over an owed box has that whole box filled first, as the clear would have
// left it. What is still owed when the frame ends is filled then. The picture is the clear's.
//
// Only the canvas itself is owed to (not a texture being drawn into), and only where output
// pixels and the renderer's coordinates are the same (no scale, the viewport the whole output);
// otherwise Begin clears at once.
#include <SDL2/SDL.h>

#include <vector>

namespace mf::frontend {

class OwedClear {
 public:
  explicit OwedClear(SDL_Renderer* renderer) : renderer_(renderer) {}

  /// The frame's clear in `color` (its alpha opaque): owed where it can be, done otherwise.
  void Begin(SDL_Color color);
  /// Whether any of the clear is still owed (Touch and Cover then have work to do).
  bool owing() const { return !boxes_.empty(); }
  /// Something is about to be drawn somewhere in `px` (output pixels, the clip not applied):
  /// the owed boxes it meets are filled first.
  void Touch(const SDL_Rect& px) {
    if (!boxes_.empty()) TouchOwed(px);
  }
  /// Every pixel of `px` under the clip is about to be overwritten without blending.
  void Cover(const SDL_Rect& px) {
    if (!boxes_.empty()) CoverOwed(px);
  }
  /// An opaque fill of `px` in `color`: when that is the clear's colour it is owed as the clear
  /// is (the battle's steady area, filled to be drawn again, which the battlefield then
  /// covers); false when it must be filled now.
  bool Owe(const SDL_Rect& px, SDL_Color color);
  /// Fills all that is still owed (the frame's end).
  void PayAll();

 private:
  /// Whether drawing goes to the canvas (owed boxes apply) and, if so, the clip in `clip`.
  bool OnCanvas(SDL_Rect& clip) const;
  void TouchOwed(const SDL_Rect& px);
  void CoverOwed(const SDL_Rect& px);
  /// Fills every owed box that meets `px` (canvas pixels) and lets it go.
  void PayMeeting(const SDL_Rect& px);
  /// Fills `box` as the clear would have, whatever the clip.
  void Fill(const SDL_Rect& box);

  SDL_Renderer* renderer_;
  bool active_ = false;  // from Begin (when it owed the clear) to PayAll
  SDL_Color color_{};
  SDL_Rect output_{};
  std::vector<SDL_Rect> boxes_;  // owed, none overlapping
  std::vector<SDL_Rect> scratch_;
};

}  // namespace mf::frontend
