#pragma once
// The print preview: a laid-out document page by page, drawn with the screen
// font at the proportions of the printer's page, with page buttons and zoom.
// Its Print button hands back to the output dialog; PDF and Spreadsheet (when
// the document offers one) send the document there instead.

#include "zarn/base/Print.h"

#include <QDialog>
#include <QFont>
#include <optional>

class QPushButton;
class QScrollArea;

namespace zarn {

namespace reportdetail {
class PageNavigator;
}

class TfrmPrnPrev : public QDialog {
    Q_OBJECT
public:
    // A document without pages raises 6002.
    TfrmPrnPrev(TPagedOutput &document, const TPrinterGeometry &printer, QWidget *parent = nullptr);
    ~TfrmPrnPrev() override;

    // Shows the preview modally; Accepted when an output was asked for, whose
    // kind goes to `chosen` (unchanged for Print).
    static int iRun(TPagedOutput &document, const TPrinterGeometry &printer, TPrintMode *chosen = nullptr);

    void SetPage(int page);
    int CurrentPage() const;
    int PageCount() const;
    int FontSize() const { return font_.pointSize(); }
    // Size of the drawn sheet in screen pixels at the current zoom.
    QSize PageSize() const { return pageSize_; }

    void bbnZoomInClick();
    void bbnZoomOutClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    class PageBox;
    void SetupFont();
    void pbPagePaint(QPainter &painter);
    // Tries sizes one point at a time until the width of "0" changes.
    void zoom(int step, int limit);
    void choose(std::optional<TPrintMode> mode);

    TPagedOutput &document_;
    TPrinterGeometry printer_;
    QFont font_;
    QSize pageSize_;
    QPoint origin_;
    int lineHeight_ = 0;
    std::optional<TPrintMode> chosen_;

    reportdetail::PageNavigator *nav_ = nullptr;
    QScrollArea *sbPage_ = nullptr;
    PageBox *pbPage_ = nullptr;
    QPushButton *bbnHelp_ = nullptr;
};

} // namespace zarn
