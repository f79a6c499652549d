#pragma once
// Whether this build runs under AddressSanitizer (g++ says so with __SANITIZE_ADDRESS__, clang
// through __has_feature). Such a build runs several times slower: time limits and long test
// runs ask here rather than guess.

namespace mf {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif
#else
inline constexpr bool kAddressSanitized = false;
#endif

}  // namespace mf
