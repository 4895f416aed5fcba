#pragma once
// The PDF viewer: a PDF file, or a PDF held in a database field, shown page
// by page (rendered with poppler's pdftoppm) in a window that fills the
// screen's work area. Closing asks whether to delete the shown file unless
// Keep This Document is ticked; a copy made from a field is always removed.

#include <QDialog>
#include <QString>
#include <memory>

class QCheckBox;
class QLabel;
class QScrollArea;
class QTemporaryDir;

namespace zarn::db {
class Field;
}

namespace zarn {

namespace reportdetail {
class PageNavigator;
}

class TfrmPDFView : public QDialog {
    Q_OBJECT
public:
    // Shows `fileName`; raises when it cannot be read as a PDF.
    explicit TfrmPDFView(const QString &fileName, QWidget *parent = nullptr);
    // Shows a temporary copy of `pdf`.
    static std::unique_ptr<TfrmPDFView> FromBlob(const QByteArray &pdf, QWidget *parent = nullptr);
    ~TfrmPDFView() override;

    const QString &FileName() const { return fileName_; }
    bool IsBlobCopy() const { return blobFolder_ != nullptr; }
    int PageCount() const;
    int CurrentPage() const;
    void SetPage(int page);
    QCheckBox *KeepBox() const { return cbKeep_; }

    // Places the window on the screen's work area, beside any task bar.
    void FitToWorkArea();

    void done(int result) override;

private:
    TfrmPDFView(const QString &fileName, std::unique_ptr<QTemporaryDir> blobFolder, QWidget *parent);
    void showPage(int page);

    QString fileName_;
    std::unique_ptr<QTemporaryDir> blobFolder_; // holds a field's copy
    std::unique_ptr<QTemporaryDir> pages_;      // rendered pages
    reportdetail::PageNavigator *nav_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QLabel *page_ = nullptr;
    QCheckBox *cbKeep_ = nullptr;
    QWidget *gbOPs_ = nullptr;
};

namespace pdfview {

// Shows the file modally; false after an error box (6025).
bool Show(const QString &fileName);
// Shows a PDF held in a field, or in memory; the temporary copy is removed
// when the viewer closes.
bool ShowBlob(const db::Field &field);
bool ShowBlob(const QByteArray &pdf);

} // namespace pdfview

} // namespace zarn
