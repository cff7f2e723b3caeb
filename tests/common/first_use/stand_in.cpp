// A library of a system library's soname that exports none of its functions.
