#pragma once
// The launcher program's start: one running copy, the language texts, the
// splash, the dataset choice, the main window and its first
// re-initialisation, then the message loop.
//
//   kvomain                                 starts the launcher
//   kvomain --register-dataset PATH TEXT    lists PATH as the only dataset
//                                           when the settings file lists none

namespace zarn::launcher {

int RunLauncher(int argc, char **argv);

} // namespace zarn::launcher
