/*
 * Tells whether a cut is among the picked ones, walking orders, lines and cuts to the first match;
 * an empty pick answers false.
 */
#include "zarn/orders/OEOrders.h"

namespace zarn::orders {

bool TOEOrders::IsCutPicked(qint32 cutId) const
{
    for (int o = 0; o < GetCount(); ++o) {
        const TOEOrder *order = Order(o);
        for (int l = 0; l < order->GetCount(); ++l) {
            const TOEDetailLine *line = order->Line(l);
            for (int c = 0; c < line->GetCount(); ++c)
                if (line->Cut(c)->CutID == cutId)
                    return true;
        }
    }
    return false;
}

} // namespace zarn::orders
