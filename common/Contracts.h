// Contracts: what a header asks of its callers (a lock held, an index in range), checked on request.
#pragma once

#include <cstdio>
#include <cstdlib>

// VELMORA_EXPECTS(condition) states a precondition where the header states it. A build configured
// with VELMORA_CONTRACTS (the test build of scripts/check.sh) checks it: a false condition prints
// the place and the condition and aborts, so a broken contract fails the test that broke it.
// Otherwise the condition is compiled but never evaluated, and costs nothing.
#if defined(VELMORA_CONTRACTS)
#define VELMORA_EXPECTS(condition) \
    ((condition) ? static_cast<void>(0) : ::common::ContractBroken(#condition, __FILE__, __LINE__))
#else
#define VELMORA_EXPECTS(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif

namespace common {

// True in a build that checks the contracts.
#if defined(VELMORA_CONTRACTS)
inline constexpr bool kContractsChecked = true;
#else
inline constexpr bool kContractsChecked = false;
#endif

[[noreturn]] inline void ContractBroken(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: contract broken: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace common
