#pragma once
// What the track designer's forms share: a push button captioned from the
// message catalogue that Enter does not press.

class QPushButton;
class QWidget;

namespace zarn::orders {

QPushButton *TrackButton(int message, const char *name, QWidget *parent);

} // namespace zarn::orders
