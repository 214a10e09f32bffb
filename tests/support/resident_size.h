// Whether resident sizes mean anything in this build: the address
// sanitizer's shadow memory and quarantine make them meaningless.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARIN_ASAN 1
#endif
#endif

namespace test_support {
#if defined(__SANITIZE_ADDRESS__) || defined(TESSARIN_ASAN)
constexpr bool measures_memory = false;
#else
constexpr bool measures_memory = true;
#endif
} // namespace test_support
