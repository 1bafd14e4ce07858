// Raising an optional event: skipped while unassigned, and called through a copy, so that a handler that
// reassigns or clears its own event does not destroy the callable that is running.
#pragma once

#include <utility>

namespace kr::vx {

template <class TEvent, class... TArgs>
void Raise(const TEvent& aEvent, TArgs&&... aArgs) {
  if (!aEvent) return;
  const TEvent handler = aEvent;
  handler(std::forward<TArgs>(aArgs)...);
}

}  // namespace kr::vx
