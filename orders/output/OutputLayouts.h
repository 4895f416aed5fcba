/*
 * Builds two ready-made bands from a page width and, for the totals, the caller's field names.
 * Both functions place their items by fixed offsets from the left and stretch the rightmost ones
 * to fit `w`, taking text styles from one small font helper. Each call returns a new band by
 * value, and nothing is kept between calls.
 */
#pragma once
// What the purchase-order and work-order layouts share: fonts, the money
// format, the company heading and the totals block.

#include "zarn/layout/Layout.h"

namespace zarn::orders::outputlayouts {

inline const QString kMoneyFmt = QStringLiteral("$#,##0.00");

// Sets size and weight only; every other member keeps the default that TLayoutFont gives it.
inline layout::TLayoutFont font(double size, bool bold = false)
{
    layout::TLayoutFont f;
    f.size = size;
    f.bold = bold;
    return f;
}

// The shop, the document's title and the page number, on every page.
inline layout::TLayoutBand CompanyHeading(double w, const QString &title, double titleSize)
{
    using namespace zarn::layout;
    const QString sys = QStringLiteral("rvSys");
    // Right-hand items get `w` minus their own left offset, so they end exactly at `w`: with w =
    // 7.5 the title starts at 4.2 and is 3.3 wide. `w` must exceed 4.5 or the page number has no
    // width.
    return Band(TBandKind::PageHeader, 0.9,
                {DataText(0, 0, 4.2, QStringLiteral("CompanyInfo_CompanyName"), {}, font(16, true), TJustify::Left, sys),
                 DataText(0, 0.3, 4.2, QStringLiteral("CompanyInfo_Address1"), {}, font(9), TJustify::Left, sys),
                 DataText(0, 0.46, 4.2, QStringLiteral("CompanyInfo_City"), {}, font(9), TJustify::Left, sys),
                 DataText(0, 0.62, 4.2, QStringLiteral("CompanyInfo_PhoneNumber"), {}, font(9), TJustify::Left, sys),
                 Text(4.2, 0, title, font(titleSize, true), TJustify::Right, w - 4.2),
                 PageNumber(4.5, 0.35, w - 4.5, QStringLiteral("Page %p of %c"), font(8)),
                 HLine(0, 0.85, w, 0.02)});
}

// Subtotal, tax and total under the band `controller`.
inline layout::TLayoutBand TotalsBand(double w, const QString &subtotal, const QString &gst, const QString &total,
                                      const QString &controller)
{
    using namespace zarn::layout;
    // Amounts start at 6.1 and are w - 6.15 wide, so they stop 0.05 short of the rule's right end;
    // `w` must therefore be above 6.15.
    TLayoutBand b = Band(TBandKind::Plain, 0.75,
                         {HLine(4.1, 0.05, w - 4.1), Text(4.6, 0.1, QStringLiteral("Subtotal"), font(9)),
                          DataText(6.1, 0.1, w - 6.15, subtotal, kMoneyFmt, font(9), TJustify::Right),
                          Text(4.6, 0.28, QStringLiteral("GST"), font(9)),
                          DataText(6.1, 0.28, w - 6.15, gst, kMoneyFmt, font(9), TJustify::Right),
                          Text(4.6, 0.48, QStringLiteral("Total"), font(10, true)),
                          DataText(6.1, 0.48, w - 6.15, total, kMoneyFmt, font(10, true), TJustify::Right)},
                         {}, QStringLiteral("pbTotals"));
    // The Band call above isn't given the controller, so it is set here before the band is
    // returned.
    b.controller = controller;
    return b;
}

} // namespace zarn::orders::outputlayouts
