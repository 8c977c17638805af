#pragma once
// The long scans (many seeds, many frame rates) look for determinism faults, and run whole in the
// release build. The sanitized build runs them to find memory and undefined-behaviour faults,
// which a few rounds show as well as many: there they take the smaller count.
namespace brv::testing {

#ifdef BRV_SANITIZED_TESTS
inline constexpr bool kSanitizedTests = true;
#else
inline constexpr bool kSanitizedTests = false;
#endif

constexpr int ScanCount(int release, int sanitized) { return kSanitizedTests ? sanitized : release; }

}  // namespace brv::testing
