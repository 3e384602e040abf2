// Under the leak checker: what the system's D-Bus and Mesa libraries keep for the life of the
// process, and never free, is not a finding of these tests. Mesa unloads its driver before the
// check, which would leave such blocks without a name; loaded here for good, it keeps one.
#include <dlfcn.h>

#include <initializer_list>

#define SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used))

SANITIZER_HOOK const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n";
}

#if defined(__SANITIZE_ADDRESS__)
#define GFX_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GFX_LEAK_CHECK 1
#endif
#endif

#ifdef GFX_LEAK_CHECK
namespace {

const bool kDriverKept = [] {
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
        if (dlopen(path, RTLD_LAZY | RTLD_NODELETE)) {
            return true;
        }
    }
    return false;
}();

} // namespace
#endif
