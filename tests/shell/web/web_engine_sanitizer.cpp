// Sanitizer settings of the test programs that start the web engine.
// The web engine's own sized deletes do not match its allocations, and it keeps what its
// threads allocated until the process ends: the sanitizers (when built with them) would stop
// every browser test there. Leaks of our own code are still reported.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore.so\nleak:libudev.so\nleak:libfontconfig.so\n";
}
