#pragma once
// The shorthands a module's menu table is written in, so that its rows read
// as a table: one letter per item kind. Each map lives in a namespace of its
// own below zarn::menumaps (zarn::menumaps::ad ...), where the letters are
// found without a using line and stay out of the global namespace of the
// unity unit the maps share. The flags (mfSeparator ...) and the Window
// targets are namespace zarn's own.

#include "zarn/base/MenuMap.h"

namespace zarn::menumaps {

inline constexpr MenuKind M = MenuKind::Menu;
inline constexpr MenuKind C = MenuKind::Command;
inline constexpr MenuKind R = MenuKind::Report;
inline constexpr MenuKind K = MenuKind::Check;
inline constexpr MenuKind W = MenuKind::Window;

} // namespace zarn::menumaps
