#pragma once
// The base of every report parameter dialog, as the text-report engine reads
// it. Each parameter control says what it is set to in one line
// ("label : choice"); the dialog joins those lines into the options block
// that page 1 of the printed report carries. The controls themselves are the
// report parameter controls' library.

#include <QChar>
#include <QDialog>
#include <QString>

namespace zarn {

// Lines of an options block are separated by a single carriage return.
inline constexpr QChar kOptionLineSeparator = QChar(u'\r');

// What a parameter control contributes to the options block. Controls of
// other kinds (radio groups, value lists) implement it as well.
class TKvoRptOption {
public:
    virtual ~TKvoRptOption() = default;
    // The control's line: its label, " : " and its choice.
    virtual QString GetFooterStr() const = 0;
    // Whether the control takes part at all (visible, enabled ...).
    virtual bool FooterIncluded() const = 0;
    // Whether its line is wrapped to the report's width.
    virtual bool FooterWrapped() const { return false; }
};

class TKvoRptForm : public QDialog {
    Q_OBJECT
public:
    explicit TKvoRptForm(QWidget *parent = nullptr);

    // The options block, unwrapped.
    QString MakeFooterStr() const;
    // The same with each group box's line wrapped to `width` characters
    // (0: not wrapped). Controls are visited in the order of the form's
    // object tree, parents before their children.
    QString MakeFooterStr2(int width) const;

    // `s` wrapped at blanks into lines of about `width` characters, joined by
    // carriage returns. A word longer than the width is split once with a
    // hyphen; the joining blank is not counted, so a line may reach width + 1.
    static QString BreakString(const QString &s, int width);
};

} // namespace zarn
