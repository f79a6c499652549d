/*
 * Stores a changed tag, then reports it to the owner's scene.
 */
#include "platform/object_tag.hpp"

#include "platform/game_object.hpp"
#include "platform/scene.hpp"

namespace mf {

ObjectTag& ObjectTag::operator=(std::string value) {
  if (value == value_) return *this;
  std::string was = std::move(value_);
  value_ = std::move(value);
  // By now str() gives the new tag, so the old one travels in `was`.
  owner_->scene().Retag(*owner_, was);
  return *this;
}

}  // namespace mf
