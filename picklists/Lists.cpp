#include "zarn/picklists/Lists.h"

namespace zarn::picklists {

TSimpleObj *TSimpleObjList::Add()
{
    std::unique_ptr<TSimpleObj> item = itemClass_ ? itemClass_() : std::make_unique<TSimpleObj>();
    items_.push_back(std::move(item));
    return items_.back().get();
}

void TSimpleObjList::Clear()
{
    // First to last, as items may refer to the ones before them.
    while (!items_.empty())
        items_.erase(items_.begin());
}

} // namespace zarn::picklists
