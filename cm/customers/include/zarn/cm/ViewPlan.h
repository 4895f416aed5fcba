#pragma once
// "View Plan": a document's floor plan (a PNG picture in its note row) at
// full size in a scrolling area, printed scaled to one page.

#include "zarn/db/Connection.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QScrollArea;

namespace zarn::cm {

// How a plan of `width` x `height` pixels (96 to the inch) prints on a page
// whose printable area is `pageWidth` x `pageHeight` inches: the page less
// an inch each way, the plan shrunk to fit (never enlarged) keeping its
// shape, in whole points.
struct PlanPrintSize {
    bool landscape = false;
    double widthInches = 0, heightInches = 0;
    int widthPoints = 0, heightPoints = 0;
};
PlanPrintSize PlanPrintSizeFor(int width, int height, double pageWidth, double pageHeight);

class TfrmViewPlan : public QDialog {
    Q_OBJECT
public:
    // Blank type: 6105 (332); blank number: 6105 (331); no note row: 6006
    // (26); no picture: 6471.
    TfrmViewPlan(db::ConnectionPtr con, const QString &docType, const QString &docNumber, QWidget *parent = nullptr);

    const QImage &plan() const { return plan_; }
    QScrollArea *scrollArea() const { return scroll_; }
    void Print();

private:
    QString docType_, docNumber_;
    QImage plan_;
    QScrollArea *scroll_;
};

void ShowPlan(const QString &docType, const QString &docNumber);

} // namespace zarn::cm
