#pragma once
// "Zarn Writer": the program's one small rich-text writer for letters about
// a quote. It saves and opens rich text of our own (.rtf), opens other files
// as plain text, prints, and copies its lines into a new .docx.

#include <QMainWindow>
#include <QString>

#include <memory>

class QAction;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QTextEdit;
class QToolButton;
class QWidget;

namespace zarn::cm {

class TWriterRuler;

class TfrmZarnWP : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmZarnWP(QWidget *parent = nullptr);
    ~TfrmZarnWP() override;

    QTextEdit *ThePage = nullptr;
    const QString &FileName() const { return fileName_; }

    // The commands of the menus and tool bar.
    void FileNew();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void FilePrint();
    void FileExit();
    void EditUndo();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void SelectFont();
    void CopytoWord1Click();

    // Formatting of the tool bar, applied to the selection (or to new typing).
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);
    // A whole number above 0 sets the size; anything else is ignored.
    void SetFontSizeText(const QString &text);
    void SetFontName(const QString &name);
    void SetAlignment(Qt::Alignment alignment);
    void SetBullets(bool on);
    // Indents of the current paragraph, in points.
    void SetIndents(double first, double left, double right);

    // Empties the page to a fresh "Untitled" letter: default paragraph and font.
    void ResetPage();

    QAction *actCut = nullptr, *actCopy = nullptr, *actPaste = nullptr, *actUndo = nullptr;
    QToolButton *BoldButton = nullptr, *ItalicButton = nullptr, *UnderlineButton = nullptr, *BulletsButton = nullptr;
    QToolButton *LeftAlign = nullptr, *CenterAlign = nullptr, *RightAlign = nullptr;
    QToolButton *CutButton = nullptr, *CopyButton = nullptr;
    QFontComboBox *FontName = nullptr;
    QLineEdit *FontSize = nullptr;
    QLabel *PositionPanel = nullptr, *ModifiedPanel = nullptr;
    TWriterRuler *Ruler = nullptr;
    // The printer chosen last: the next Print offers it again.
    std::unique_ptr<QPrinter> Printer;

signals:
    // Shown or hidden: the companion "Document Create" window follows it.
    void shownChanged(bool shown);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // False when the user cancelled.
    bool CheckFileSave();
    void WriteFile(const QString &path);
    void SetFileName(const QString &name);
    void SelectionChange();
    void ChangeTracking();
    void ClipboardChanged();
    void mergeFormat(const QTextCharFormat &format);

    QString fileName_;
    bool updating_ = false;
};

// The program's single writer, made on first use; null when none was made.
TfrmZarnWP *ZarnWriter();
// Makes the writer when there is none and shows it; when that fails the
// writer is freed again and nothing is reported.
void ShowZarnWriter();
// Frees the writer (the program's end, and tests).
void FreeZarnWriter();

} // namespace zarn::cm
