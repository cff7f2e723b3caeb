// Export macros of the shared libraries.
#pragma once

// Symbols of the common library that other deliverables and the tests may use.
// The library is built with hidden visibility, so anything not marked stays private.
#define COMMON_API __attribute__((visibility("default")))

// Symbols of the library of outside components (configuration centre, code table) that callers use.
#define OUTSIDE_API __attribute__((visibility("default")))
