#pragma once

#include <functional>

#include "platform/accessibility.h"

struct IUIAutomation;

namespace parlex::os {

// The focused text control through UI Automation. Every call of the field runs on a thread of its
// own, in a single-threaded COM apartment made for it, with a client of its own: the client and
// every interface got through it are released, and the apartment closed, before the call returns.
// Each call finds the focused element anew and acts only when it is still the element found first
// (same runtime id); otherwise it fails as an unreadable or refusing field does.
//
// The text and the writes go through the Value pattern, which sets the control's whole value: an
// insertion or deletion sets the current value with the change made at its place, so the rest of
// the field's text stays. A read-only value refuses. The caret and the selection are read from,
// and set on, the element's own window when that is an edit control (EM_GETSEL, EM_SETSEL); any
// other control has no known caret, and the text bridge then pastes instead. (The Text pattern
// would tell them for every control, but the headers this is built with do not declare its
// client interfaces.)
class UiaAccessibility : public Accessibility {
public:
    // Makes one operation's client, on the thread and in the apartment of that operation; the
    // caller releases it. nullptr when there is none.
    using ClientFactory = std::function<IUIAutomation*()>;

    // The system's UI Automation client (CUIAutomation).
    static IUIAutomation* systemClient();

    explicit UiaAccessibility(ClientFactory client = systemClient) : client_(std::move(client)) {}

    std::unique_ptr<TextField> focusedTextField() override;

private:
    ClientFactory client_;
};

}  // namespace parlex::os
