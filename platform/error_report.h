// The report of an error that a handler did not handle.
//
// No exception may leave a handler into Qt's event loop: a handler whose work
// can fail runs it through runReportingErrors, which shows what failed in a
// modal message box and then returns, so the program goes on and the next
// action of the user is handled as usual.
#pragma once

#include <QString>

#include <exception>
#include <utility>

class QWidget;

// Shows `text` in a modal critical message box over `parent` and waits until
// the user closes it.
void showErrorReport(QWidget* parent, const QString& text);

// The report text of the exception being handled.
QString currentErrorReportText();

template <typename Action>
void runReportingErrors(QWidget* parent, Action&& action) {
    QString report;
    try {
        std::forward<Action>(action)();
        return;
    } catch (...) {
        report = currentErrorReportText();
    }
    // Shown after the handler has left the catch block, so the box's own
    // event loop does not run with the exception still alive.
    showErrorReport(parent, report);
}
