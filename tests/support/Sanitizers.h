// Whether this test is built with AddressSanitizer (GCC and clang each say
// so their own way): some tests need what the sanitizer takes for itself,
// an address-space limit or the process's own operator new.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ASAN 1
#endif
#endif
