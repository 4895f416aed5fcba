#pragma once
// The language library: numbered texts by number. Programs reach it through
// LoadZarnResString of the common package; nothing else calls it directly.

#if defined(ZARN_ENGLISH_BUILD)
#define ZARN_ENGLISH_EXPORT __attribute__((visibility("default")))
#else
#define ZARN_ENGLISH_EXPORT
#endif

extern "C" {
// UTF-8 text of message `id`, or null when the library has none.
ZARN_ENGLISH_EXPORT const char *ZarnEnglishText(int id);
// Number of texts held; 0 means the table is unusable.
ZARN_ENGLISH_EXPORT int ZarnEnglishCount();
// Number of the text at `index` (0 .. count - 1) in ascending order; -1 outside.
ZARN_ENGLISH_EXPORT int ZarnEnglishNumberAt(int index);
}
