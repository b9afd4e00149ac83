#pragma once

// Time bounds in tests catch pathologies (a quadratic loop, a hang), not
// slowness: a build with the sanitizers runs several times slower.
#if defined(__SANITIZE_ADDRESS__)
#define ORVEX_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEX_SANITIZED_BUILD 1
#endif
#endif

constexpr int timeBoundMs(int plainBuildMs)
{
#ifdef ORVEX_SANITIZED_BUILD
    return plainBuildMs * 5;
#else
    return plainBuildMs;
#endif
}
