#pragma once
// First, Previous, Next and Last buttons over a page count, shared by the
// report preview and the PDF viewer.

#include <QWidget>

class QPushButton;

namespace zarn::reportdetail {

class PageNavigator : public QWidget {
    Q_OBJECT
public:
    explicit PageNavigator(QWidget *parent = nullptr);

    void setCount(int count);
    int count() const { return count_; }
    int current() const { return current_; }
    // A page equal to the current one or outside 1..count leaves the current
    // page; otherwise it becomes current and pageChanged is sent.
    void setPage(int page);

signals:
    void pageChanged(int page);

private:
    QPushButton *addButton(const QString &name, const QString &caption);

    QPushButton *first_;
    QPushButton *prev_;
    QPushButton *next_;
    QPushButton *last_;
    int count_ = 0;
    int current_ = 0;
};

} // namespace zarn::reportdetail
