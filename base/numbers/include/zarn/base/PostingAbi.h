#pragma once
// The binary interface between the programs and the posting library, which
// they load for one call at a time. Plain C types only: the library may be
// built apart from the program that loads it.

#include <cstddef>

extern "C" {

// A length-prefixed 8-bit string: `length` bytes of `text` count.
struct ZarnShortString {
    unsigned char length;
    char text[255];
};

// IPPurchaseOrderPosting and the other exports that take three texts and a
// flag: the calling program's window (a QWidget *, may be null), then the
// texts and the flag; true when posted.
typedef bool (*ZarnPostingCall)(void *appWindow, const ZarnShortString *a, const ZarnShortString *b,
                                const ZarnShortString *c, bool flag);

// The exports that take the user, the connect path and the silent flag (the
// order-entry posting runs, selective purchase-order posting).
typedef bool (*ZarnPostingUserCall)(void *appWindow, const ZarnShortString *userName,
                                    const ZarnShortString *connectPath, bool silent);

} // extern "C"

#define ZARN_POSTING_EXPORT extern "C" __attribute__((visibility("default")))

// The library's file in the program's own folder.
inline constexpr const char *kZarnPostingFile = "libZarnPosting.so";
