// What the cuts page reads of the data module.

#include "NewInvSupport.h"

namespace zarn::orders {

double TdmNewInv::CutTotal()
{
    return cutTotal();
}

QString TdmNewInv::QtyDisplayFormat() const
{
    return sys_.GetQtyDisplayFormat();
}

QString TdmNewInv::PriceDisplayFormat() const
{
    return sys_.GetPriceDisplayFormat();
}

} // namespace zarn::orders
