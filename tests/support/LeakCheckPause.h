#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace pulcro::testing {

// While one lives, LeakSanitizer does not report what this thread allocates. For the about
// window's tests only: under the sanitizers' fast unwinder, the picture Qt decodes from the
// window's SVG image (144 px) and its software texture are reported as leaked at exit, while the
// same run with full unwinding reports nothing; until that is traced, what these tests allocate
// is left out of the leak report (the address checks still hold).
class LeakCheckPause {
public:
    LeakCheckPause() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~LeakCheckPause() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

} // namespace pulcro::testing
