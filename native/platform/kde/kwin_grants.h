#pragma once

namespace parlex::os {

// Whether the compositor offers this program the Wayland interface `name`: KWin lists its
// restricted interfaces (fake input, window management) only to a program whose desktop entry asks
// for them. Asks on a connection of its own, closed again.
bool compositorOffers(const char* name);

}  // namespace parlex::os
