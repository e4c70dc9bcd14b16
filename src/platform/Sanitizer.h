#pragma once
// HC_ADDRESS_SANITIZER is 1 in a build under AddressSanitizer (GCC or Clang), else 0. The engine's
// own pools step aside there and take every record from the plain heap, so ASan still sees each
// use after free; the allocation count stays off, since ASan replaces operator new itself.

#if defined(__SANITIZE_ADDRESS__)
#define HC_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HC_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef HC_ADDRESS_SANITIZER
#define HC_ADDRESS_SANITIZER 0
#endif
