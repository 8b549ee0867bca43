/*
 * Picks the report text for a stored exception by the exception's type.
 */
#include "error_report_text.h"

#include "arith.h"

namespace vorniscale {

std::string errorReportText(const std::exception_ptr& error) {
    try {
        // Rethrown so the catch clauses can test its type; ComputationError derives from
        // std::exception, so it must be tried first.
        std::rethrow_exception(error);
    } catch (const ComputationError& e) {
        return e.reportText();
    } catch (const std::exception& e) {
        return std::string("Errore imprevisto: ") + e.what();
    } catch (...) {
        return "Errore imprevisto di tipo sconosciuto.";
    }
}

}  // namespace vorniscale
