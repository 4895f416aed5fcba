#pragma once
// The module programs the menu sweep runs, each with the commands that are
// off on the demo (with why) and the answers a command needs beyond Esc.
// The sweep and the printed-fit run both take their programs from here.

#include <QStringList>

#include <ostream>
#include <vector>

namespace zarn::test {

struct OffCommand {
    const char *name;
    const char *why;
};

// What a command asks after `do`, when Esc once is not the answer.
struct Answers {
    const char *name;
    QStringList lines;
    const char *why;
    // The windows (object names, space-separated) the lines open that the
    // fit check must walk as they close; none when they open none of note.
    const char *walks = "";
};

struct SweptProgram {
    const char *code;     // the launcher's module code
    const char *leftOpen; // a command whose window stays open while the program is closed
    std::vector<OffCommand> off;
    std::vector<Answers> answers;
};

// Why a command is off on the demo.
extern const char *const kNoReport;
extern const char *const kNoReportOfOurs;
extern const char *const kNoRoutine;

const std::vector<SweptProgram> &sweptPrograms();

inline void PrintTo(const SweptProgram &p, std::ostream *os)
{
    *os << p.code;
}

} // namespace zarn::test
