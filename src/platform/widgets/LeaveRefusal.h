#pragma once
// A value refused as the user leaves a control (a click elsewhere, Tab):
// the refusal is shown once, by the program's error display, after the focus
// change has ended, and then the control takes the focus back with its text
// selected. Raised inside the focus change instead, the error box's own
// focus change would leave the control again and raise a second one.

#include <QPointer>

#include <functional>

class QLineEdit;
class QWidget;

namespace drav::ui {

class LeaveRefusal {
public:
    // Runs `write`; false when it threw (the report is then on its way) or
    // while an earlier refusal is still being reported.
    bool guard(QLineEdit *box, const std::function<void()> &write);
    bool isPending() const { return pending_; }

private:
    bool pending_ = false;
};

} // namespace drav::ui
