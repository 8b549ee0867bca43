/*
 * Shows the report of an unhandled error in a Qt message box, taking its text from the exception
 * being handled.
 */
#include "error_report.h"

#include "error_report_text.h"

#include <QMessageBox>

void showErrorReport(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("Errore"), text);
}

QString currentErrorReportText() {
    return QString::fromStdString(vorniscale::errorReportText(std::current_exception()));
}
