#pragma once

#include "platform/InputEvent.h"

namespace pulcro {

// The tap callback: decides pass or drop for each event while the lock is on, and defers every
// state change to the main loop. userData is the LockSession. Constant work, no allocation.
//
//   kind              while locked                      deferred
//   tap lost          pass (also unlocked); enabled     unlock, when the tap ended for good
//                     again unless it ended
//   left button       pass                              trackpad touched
//   other pointer     pass with an external mouse       trackpad touched
//                     (tap sees every device), else drop
//   key down/repeat   drop                              mark, click, detection; Escape counted
//   key up            drop                              none
//   modifier change   drop                              mark (no click)
//   media key down    drop                              the key that sent it: mark, click,
//                                                       detection
//   media key up      drop                              none
FilterResult keyboardEventFilter(const InputEvent& event, void* userData);

} // namespace pulcro
