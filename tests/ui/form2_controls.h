// Finding the calculation window's controls by their names, in the window tests.
#pragma once

#include <QTest>
#include <QWidget>

template <typename Control = QWidget>
Control* control(const QWidget& window, const char* name) {
    auto* found = window.findChild<Control*>(name, Qt::FindDirectChildrenOnly);
    if (!found) qFatal("the window has no control %s of the expected kind", name);
    return found;
}
