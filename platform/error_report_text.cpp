#include "error_report_text.h"

#include "arith.h"
#include "integration.h"

#include <charconv>

namespace vorniscale {

namespace {

std::string shortest(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

const char* condizione(ArithCondition condition) {
    switch (condition) {
    case ArithCondition::Overflow: return "overflow";
    case ArithCondition::DivisionByZero: return "divisione per zero";
    case ArithCondition::InvalidOperation: return "operazione non valida";
    }
    return "errore";
}

const char* nellOperazione(ArithOperation operation) {
    switch (operation) {
    case ArithOperation::Exponential: return "nell'esponenziale";
    case ArithOperation::Power: return "nella potenza";
    case ArithOperation::Product: return "nel prodotto";
    case ArithOperation::Quotient: return "nel quoziente";
    case ArithOperation::Sum: return "nella somma";
    case ArithOperation::Conversion: return "nella conversione del testo in numero";
    }
    return "in un'operazione";
}

std::string arithmeticText(const ArithmeticError& error) {
    std::string text = "Errore di calcolo: ";
    text += condizione(error.condition());
    text += ' ';
    text += nellOperazione(error.operation());
    if (const auto z = error.gridPoint()) text += " a z = " + shortest(*z);
    return text + ".";
}

std::string stuckGridText(const StuckGridError& error) {
    return "Calcolo rifiutato: da z = " + shortest(error.firstPoint()) +
           " fino a z2 = " + shortest(error.upperLimit()) +
           " la griglia smetterebbe di avanzare, perché oltre 2^34 = 17179869184 in valore "
           "assoluto il passo di 0.000001 non sposta più z e il calcolo non finirebbe mai.";
}

}  // namespace

std::string errorReportText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ArithmeticError& e) {
        return arithmeticText(e);
    } catch (const StuckGridError& e) {
        return stuckGridText(e);
    } catch (const std::exception& e) {
        return std::string("Errore imprevisto: ") + e.what();
    } catch (...) {
        return "Errore imprevisto di tipo sconosciuto.";
    }
}

}  // namespace vorniscale
