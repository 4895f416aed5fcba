#pragma once
// What a verification asks of the same date, account, tax code or party
// again and again, asked once for the run: a batch repeats a few of each
// over thousands of lines. Only checks that refuse a run are kept this way;
// what a write depends on is checked again by the write itself.

#include <map>
#include <utility>

namespace zarn::posting {

// The answer `ask()` gave for `key` the first time it was asked in `memo`.
template <typename Key, typename Answer, typename Ask>
const Answer &RememberedAnswer(std::map<Key, Answer> &memo, const Key &key, const Ask &ask)
{
    auto it = memo.find(key);
    if (it == memo.end())
        it = memo.emplace(key, ask()).first;
    return it->second;
}

} // namespace zarn::posting
