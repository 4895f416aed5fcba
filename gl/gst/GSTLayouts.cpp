// The printed returns: one page per return row, the boxes down the page
// with their numbers and amounts, the company's heading from the system row.
#include "zarn/gl/GSTReturn.h"

#include "zarn/gl/GLText.h"
#include "zarn/layout/Layout.h"

#include <mutex>

namespace zarn::gl {

using namespace zarn::layout;

namespace {

// The three parts serve positive, negative and zero amounts: 1234.5 prints as 1,234.50, -1234.5 as
// -1,234.50 and zero as 0.00.
const QString kMoney = rs("#,##0.00;-#,##0.00;0.00");
const QString kDate; // the short date format

TLayoutFont font(double size, bool bold = false)
{
    TLayoutFont f;
    f.size = size;
    f.bold = bold;
    return f;
}

TLayoutBand heading(double w, const QString &title)
{
    // Each company field names this view itself, because the heading band, unlike the data bands
    // below, is not given a view of its own.
    const QString sys = rs("rvSys");
    return Band(TBandKind::PageHeader, 0.9,
                {DataText(0, 0, w * 0.6, rs("CompanyInfo_CompanyName"), {}, font(13, true), TJustify::Left, sys),
                 DataText(0, 0.26, w * 0.6, rs("CompanyInfo_Address1"), {}, font(8), TJustify::Left, sys),
                 DataText(0, 0.40, w * 0.6, rs("CompanyInfo_Address2"), {}, font(8), TJustify::Left, sys),
                 DataText(0, 0.54, w * 0.6, rs("CompanyInfo_City"), {}, font(8), TJustify::Left, sys),
                 Text(w * 0.5, 0, title, font(15, true), TJustify::Right, w * 0.5),
                 HLine(0, 0.8, w, 0.02)});
}

// Gives the right width only once the margins are set; side margins of 0.7 take 1.4 off the page
// width.
double printWidth(const TLayout &l)
{
    return l.PageWidth() - l.marginLeft - l.marginRight;
}

// A return's page: `side` margins left and right, `topBottom` above and
// below, and the heading band titled as the layout.
TLayout returnPage(const QString &name, const QString &title, double side, double topBottom)
{
    TLayout l;
    l.name = name;
    l.title = title;
    l.marginLeft = l.marginRight = side;
    l.marginTop = l.marginBottom = topBottom;
    // Has to follow the margins, because the heading's rule and its right-aligned title are placed
    // by the width that printWidth works out from them.
    l.bands.push_back(heading(printWidth(l), title));
    return l;
}

// One box: its number, what it holds and the amount.
void boxLine(std::vector<TLayoutItem> &items, double w, double y, const QString &box, const QString &label,
             const QString &field, bool bold = false)
{
    // Adds four items at the same height. The frame runs from w - 1.8 to the right edge w, and the
    // amount keeps 0.05 clear of it on both sides. `bold` marks the label and the amount; the box
    // number is bold regardless.
    items.push_back(Text(0, y, box, font(9, true)));
    items.push_back(Text(0.7, y, label, font(9, bold)));
    items.push_back(Box(w - 1.8, y - 0.03, 1.8, 0.22, 0.01));
    items.push_back(DataText(w - 1.75, y, 1.7, field, kMoney, font(10, bold), TJustify::Right));
}

TLayout nzLayout(const QString &name)
{
    // The caller's name becomes the layout's own, which lets one page design serve two registered
    // names.
    TLayout l = returnPage(name, rs("GST Return"), 0.7, 0.6);
    const double w = printWidth(l);

    std::vector<TLayoutItem> items{
        Text(0, 0, rs("Period of Return :"), font(9, true)),
        DataText(1.6, 0, 1.6, rs("ReturnPeriod"), {}, font(9)),
        Text(3.4, 0, rs("From :"), font(9, true)),
        DataText(4.0, 0, 1.2, rs("FromDate"), kDate, font(9)),
        Text(0, 0.2, rs("Due Date :"), font(9, true)),
        DataText(1.6, 0.2, 1.6, rs("DueDate"), kDate, font(9)),
        Text(3.4, 0.2, rs("Phone :"), font(9, true)),
        DataText(4.0, 0.2, w - 4.0, rs("DayTimePhone"), {}, font(9)),
        Text(0, 0.4, rs("Postal Address :"), font(9, true)),
        DataText(1.6, 0.4, w - 1.6, rs("PostalAddr1"), {}, font(9)),
        DataText(1.6, 0.58, w - 1.6, rs("PostalAddr2"), {}, font(9)),
        HLine(0, 0.85, w, 0.01),
    };
    double y = 1.0;
    // One row per box, printed in this order. The sums in the labels are only words: each amount
    // is read from its field, and nothing is added up here, so the data must arrive already
    // totalled.
    const struct {
        const char *box, *label, *field;
        bool bold;
    } boxes[] = {
        {"Box 5", "Total sales and income for the period (including GST and zero-rated supplies)", "Box5", false},
        {"Box 6", "Zero-rated supplies included in Box 5", "Box6", false},
        {"Box 7", "Box 5 less Box 6", "Box7", false},
        {"Box 8", "GST on Box 7", "Box8", false},
        {"Box 9", "Adjustments", "Box9", false},
        {"Box 10", "Total GST collected on sales and income (Box 8 + Box 9)", "Box10", true},
        {"Box 11", "Total purchases and expenses (including GST)", "Box11", false},
        {"Box 12", "GST on Box 11", "Box12", false},
        {"Box 13", "Credit adjustments", "Box13", false},
        {"Box 14", "Total GST credit for purchases and expenses (Box 12 + Box 13)", "Box14", true},
        {"Box 15", "Difference between Box 10 and Box 14", "Box15", true},
    };
    for (const auto &b : boxes) {
        boxLine(items, w, y, rs(b.box), rs(b.label), rs(b.field), b.bold);
        // Eleven rows of 0.34 from 1.0 bring y to 4.74. The lines below and the band's height are
        // placed from y, so a row added to the table moves them down by itself.
        y += 0.34;
    }
    y += 0.1;
    TLayoutItem pay = Text(0, y, rs("GST to pay"), font(11, true));
    // This line and the refund line share one position. The same field hides one and shows the
    // other, so just one of them is printed.
    pay.hideWhen = rs("ForRefund");
    TLayoutItem refund = Text(0, y, rs("Refund due"), font(11, true));
    refund.showWhen = rs("ForRefund");
    items.push_back(pay);
    items.push_back(refund);
    TLayoutItem epay = Text(0, y + 0.3, rs("Paid electronically"), font(9));
    epay.showWhen = rs("ElectronicPayment");
    items.push_back(epay);
    l.bands.push_back(Band(TBandKind::Data, y + 0.6, items, rs("rvGLGSTReturn"), rs("dbReturn")));
    return l;
}

TLayout auLayout()
{
    TLayout l = returnPage(rs("GL_GSTReturn_AU"), rs("Activity Statement"), 0.6, 0.5);
    const double w = printWidth(l);

    std::vector<TLayoutItem> items{
        Text(0, 0, rs("Document ID :"), font(9, true)),
        DataText(1.3, 0, 2.2, rs("BoxA1"), {}, font(9)),
        Text(3.6, 0, rs("Period :"), font(9, true)),
        DataText(4.3, 0, 1.0, rs("BoxA3"), kDate, font(9)),
        Text(5.35, 0, rs("to"), font(9)),
        DataText(5.6, 0, 1.0, rs("BoxA4"), kDate, font(9)),
        Text(0, 0.2, rs("Statement due :"), font(9, true)),
        DataText(1.3, 0.2, 1.2, rs("BoxA5"), kDate, font(9)),
        Text(3.6, 0.2, rs("Payment due :"), font(9, true)),
        DataText(4.7, 0.2, 1.2, rs("BoxA6"), kDate, font(9)),
        HLine(0, 0.45, w, 0.01),
    };
    // Two columns of boxes: the GST boxes on the left, the summary on the right.
    const double half = w / 2 - 0.1;
    // Draws one box in the column starting at x: the caption at the left, then a frame 1.5 wide
    // ending at x + half. The left column starts at 0 and the right one at w / 2 + 0.1, which
    // leaves a gap of 0.2 between them and ends the right one at w.
    const auto col = [&](double x, double y, const char *box, const char *field) {
        items.push_back(Text(x, y, rs(box), font(8, true)));
        items.push_back(Box(x + half - 1.5, y - 0.02, 1.5, 0.19, 0.01));
        items.push_back(DataText(x + half - 1.47, y, 1.42, rs(field), kMoney, font(9), TJustify::Right));
    };
    double y = 0.6;
    items.push_back(Text(0, y, rs("GST"), font(10, true)));
    items.push_back(Text(w / 2 + 0.1, y, rs("Summary"), font(10, true)));
    y += 0.25;
    const char *gst[] = {"G1", "G2", "G3", "G4", "G5", "G6", "G7", "G8", "G9", "G10",
                         "G11", "G12", "G13", "G14", "G15", "G16", "G17", "G18", "G19", "G20"};
    const char *summary[] = {"1A", "1B", "1C", "1D", "1E", "1F", "1G", "2A", "2B", "3",
                             "4", "5A", "5B", "6A", "6B", "7", "8A", "8B", "9"};
    // Each column has its own running height, because the lists differ in length.
    double yl = y, yr = y;
    for (const char *g : gst) {
        // The field name is the caption with Box before it, so G1 reads BoxG1; a caption changed
        // in the list changes the field too. The temporary byte array lives until the call
        // returns, so col may use the pointer but must not keep it.
        col(0, yl, g, (rs("Box") + rs(g)).toLatin1().constData());
        yl += 0.25;
    }
    for (const char *s : summary) {
        col(w / 2 + 0.1, yr, s, (rs("Box") + rs(s)).toLatin1().constData());
        yr += 0.25;
    }
    // Continues below the longer column: 20 rows of 0.25 from 0.85 reach 5.85 on the left and 19
    // rows reach 5.60 on the right, so the next heading stands at 6.0.
    y = std::max(yl, yr) + 0.15;
    items.push_back(Text(0, y, rs("Withholding"), font(10, true)));
    y += 0.25;
    col(0, y, "W1", "BoxW1");
    col(w / 2 + 0.1, y, "W2", "BoxW2");
    y += 0.25;
    col(0, y, "W3", "BoxW3");
    col(w / 2 + 0.1, y, "W4", "BoxW4");
    y += 0.35;
    items.push_back(Text(0, y, rs("Instalments"), font(10, true)));
    y += 0.25;
    col(0, y, "T1", "BoxT1");
    col(w / 2 + 0.1, y, "T2", "BoxT2");
    y += 0.25;
    col(0, y, "T3", "BoxT3");
    // Drawn without col because this field is not printed as money: it has no frame and no number
    // format. Its right edge, w - 0.05, still lines up with the amounts above. F4 below is handled
    // the same way.
    items.push_back(Text(w / 2 + 0.1, y, rs("T4"), font(8, true)));
    items.push_back(DataText(w - 1.5, y, 1.45, rs("BoxT4"), {}, font(9), TJustify::Right));
    y += 0.25;
    col(0, y, "F1", "BoxF1");
    col(w / 2 + 0.1, y, "F2", "BoxF2");
    y += 0.25;
    col(0, y, "F3", "BoxF3");
    items.push_back(Text(w / 2 + 0.1, y, rs("F4"), font(8, true)));
    items.push_back(DataText(w - 1.5, y, 1.45, rs("BoxF4"), {}, font(9), TJustify::Right));
    // The height is taken from the last row, at 7.85 with the present lists, plus 0.4, so it
    // follows any rows added above.
    l.bands.push_back(Band(TBandKind::Data, y + 0.4, items, rs("rvGLGSTReturnAU"), rs("dbReturn")));
    return l;
}

void declareGSTLayouts(LayoutRegistry &r)
{
    // The registry is given functions rather than finished layouts, so a page is built when its
    // function is called.
    r.add(rs("GL_GSTReturn_NZ"), [] { return nzLayout(rs("GL_GSTReturn_NZ")); });
    r.add(rs("GL_GSTReturn"), [] { return nzLayout(rs("GL_GSTReturn")); });
    r.add(rs("GL_GSTReturn_AU"), [] { return auLayout(); });
}

} // namespace

void EnsureGSTReturnLayouts()
{
    // Repeated or simultaneous calls register the layouts once, and later callers wait until a
    // registration in progress is done. If it throws, the flag stays unset and the next call tries
    // again.
    static std::once_flag once;
    std::call_once(once, [] { declareGSTLayouts(LayoutRegistry::instance()); });
}

} // namespace zarn::gl
