#pragma once
// The shorthands a module's menu table is written in, so that its rows read
// as a table: one letter per item kind. A map file brings them in with
// `using namespace zarn::menurows;` inside its own namespace; the maps share
// a unity unit, and the letters must not reach the global one. The flags
// (mfSeparator ...) and the Window targets are namespace zarn's own.

#include "zarn/base/MenuMap.h"

namespace zarn::menurows {

inline constexpr MenuKind M = MenuKind::Menu;
inline constexpr MenuKind C = MenuKind::Command;
inline constexpr MenuKind R = MenuKind::Report;
inline constexpr MenuKind K = MenuKind::Check;
inline constexpr MenuKind W = MenuKind::Window;

} // namespace zarn::menurows
