#pragma once
// What every program's main does before it makes its application object:
// answer --help, and make sure the program has a runtime folder of the
// user's own.

#include <QString>
#include <optional>

namespace zarn {

// What a program's --help says besides the environment it reads.
struct ProgramHelp {
    QString arguments;   // after the program's name: "LEVEL USER [NAME]"
    QString description; // what it does, one or more lines
};

// With --help or -h as the first argument: prints the usage, the
// description and the environment variables the suite reads on standard
// output, and answers 0; the program ends without starting anything.
// Otherwise sets up the runtime folder (UsePrivateRuntimeFolder) and the
// pattern matching (MatchPatternsInterpreted) and answers nothing: the
// program goes on.
std::optional<int> StartProgram(int argc, char **argv, const ProgramHelp &help);

// The environment variables the suite reads, as --help lists them.
QString EnvironmentHelp();

// When XDG_RUNTIME_DIR is unset, points it at $TMPDIR/zarn-runtime-<uid>
// (made 0700, and used only when it is a folder of this user, not a link),
// else at a new private folder beside it; so the one-copy locks are never
// shared with another user and Qt has no reason to warn. Programs started
// from here inherit it. Answers the folder in use.
QString UsePrivateRuntimeFolder();

// Has Qt match regular expressions by PCRE2's interpreter, not compile each
// to machine code, unless QT_ENABLE_REGEXP_JIT is already set. Our patterns
// are short and read short texts (statements, formats): compiling them cost
// every start about 0.4 MB (the compiler's code and its executable pages)
// and gained nothing the benchmarks could see. Effective only before the
// process's first match; programs, tests and benchmarks call it first.
void MatchPatternsInterpreted();

} // namespace zarn
