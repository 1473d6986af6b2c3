/*
 * Runs a write; when it throws, reports the error on a zero-delay timer tied to the box, then
 * refocuses the box with its text selected. While pending_ is set, further writes are refused.
 */
#include "platform/widgets/LeaveRefusal.h"

#include "platform/shell/Application.h"

#include <QLineEdit>
#include <QTimer>

namespace drav::ui {

bool LeaveRefusal::guard(QLineEdit *box, const std::function<void()> &write) {
    if (pending_)
        return false;
    try {
        write();
        return true;
    } catch (...) {
        pending_ = true;
        QTimer::singleShot(0, box, [this, box, error = std::current_exception()] {
            Application::deliverGuarded([&]() -> bool { std::rethrow_exception(error); });
            pending_ = false;
            box->setFocus();
            box->selectAll();
        });
        return false;
    }
}

} // namespace drav::ui
