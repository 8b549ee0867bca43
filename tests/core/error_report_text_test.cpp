/*
 * Checks the Italian report text for each kind of exception, from computation errors to exceptions
 * of unknown type.
 */
#include "error_report_text.h"

#include "arith.h"
#include "integration.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vorniscale {
namespace {

using C = ArithCondition;
using O = ArithOperation;

// Wraps the exception in an exception_ptr, the same form errorReportText gets from
// std::current_exception.
std::string textOf(const auto& exception) {
    return errorReportText(std::make_exception_ptr(exception));
}

// Each operation takes its own noun with its article, and z is written in its shortest form, so
// 0.0 shows as "0" and 1e300 as "1e+300".
TEST(ErrorReportText, ArithmeticErrorNamesConditionOperationAndPoint) {
    EXPECT_EQ(textOf(ArithmeticError(C::Overflow, O::Exponential, 709.7829)),
              "Errore di calcolo: overflow nell'esponenziale a z = 709.7829.");
    EXPECT_EQ(textOf(ArithmeticError(C::DivisionByZero, O::Quotient, 0.0)),
              "Errore di calcolo: divisione per zero nel quoziente a z = 0.");
    EXPECT_EQ(textOf(ArithmeticError(C::InvalidOperation, O::Power, -0.5000009999999999)),
              "Errore di calcolo: operazione non valida nella potenza a z = -0.5000009999999999.");
    EXPECT_EQ(textOf(ArithmeticError(C::Overflow, O::Sum, 1e300)),
              "Errore di calcolo: overflow nella somma a z = 1e+300.");
    EXPECT_EQ(textOf(ArithmeticError(C::Overflow, O::Product, 2.5)),
              "Errore di calcolo: overflow nel prodotto a z = 2.5.");
    // Reading a box fails before there is any grid point.
    EXPECT_EQ(textOf(ArithmeticError(C::Overflow, O::Conversion)),
              "Errore di calcolo: overflow nella conversione del testo in numero.");
}

TEST(ErrorReportText, StuckGridSaysWhy) {
    // The stuck-grid text names the first point, z2 and the 2^34 bound beyond which a step of
    // 0.000001 no longer moves z.
    EXPECT_EQ(textOf(StuckGridError(17179869184.0001, 17179869185.0)),
              "Calcolo rifiutato: da z = 17179869184.0001 fino a z2 = 17179869185 la griglia "
              "smetterebbe di avanzare, perché oltre 2^34 = 17179869184 in valore assoluto il "
              "passo di 0.000001 non sposta più z e il calcolo non finirebbe mai.");
}

TEST(ErrorReportText, OtherErrorsGetAGeneralText) {
    EXPECT_EQ(textOf(std::domain_error("formatResult: value is not finite")),
              "Errore imprevisto: formatResult: value is not finite");
    // An exception that is not a std::exception, here an int, gets a fixed text with nothing of
    // its own.
    EXPECT_EQ(textOf(42), "Errore imprevisto di tipo sconosciuto.");
}

}  // namespace
}  // namespace vorniscale
