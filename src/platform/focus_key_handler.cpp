/*
 * Pairs registration with destruction; registered_ keeps a handler that was never attached from
 * reaching for scene().
 */
#include "platform/focus_key_handler.hpp"

#include "platform/scene.hpp"

namespace mf {

FocusKeyHandler::~FocusKeyHandler() {
  if (registered_) scene().ui().focus().Unregister(*this);
}

void FocusKeyHandler::OnAttached() {
  scene().ui().focus().Register(*this);
  registered_ = true;
}

}  // namespace mf
