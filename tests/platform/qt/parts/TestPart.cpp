// A part for the loader's tests: two exports, one of them only when built with them both.
extern "C" __attribute__((visibility("default"))) int VelmoraTestPartAnswer() { return 42; }

#ifndef TEST_PART_WITHOUT_SECOND
extern "C" __attribute__((visibility("default"))) int VelmoraTestPartSecond() { return 7; }
#endif
