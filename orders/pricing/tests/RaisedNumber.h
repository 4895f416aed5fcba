#pragma once
// The number of the EZarnException a piece of work raises; 0 when none.

#include "zarn/common/ZarnException.h"

#include <functional>

namespace zarn::orders::test {

inline int raisedNumber(const std::function<void()> &work, EZarnException *caught = nullptr)
{
    try {
        work();
    } catch (const EZarnException &e) {
        if (caught)
            *caught = e;
        return e.number();
    }
    return 0;
}

} // namespace zarn::orders::test
