/*
 * Works out check digits, spells amounts in Spanish and shifts dates in a year of 360 days.
 * MONTOESC splits a rounded amount into pesos and centavos for counted, or hands a whole number to
 * spelled_alone; both build on the recursive spelled, whose forms suit a following noun.
 */
#include "suite/liquidation/calculations.h"

#include <algorithm>
#include <cmath>

#include "platform/values/decimal.h"
#include "platform/values/failure.h"
#include "platform/values/number.h"
#include "platform/values/text.h"

namespace rqau {
namespace {

// As they stand before a noun: "un", "veintiún".
constexpr const char* kUpTo29[] = {
    "cero",         "un",          "dos",        "tres",        "cuatro",     "cinco",
    "seis",         "siete",       "ocho",       "nueve",       "diez",       "once",
    "doce",         "trece",       "catorce",    "quince",      "dieciséis",  "diecisiete",
    "dieciocho",    "diecinueve",  "veinte",     "veintiún",    "veintidós",  "veintitrés",
    "veinticuatro", "veinticinco", "veintiséis", "veintisiete", "veintiocho", "veintinueve"};
constexpr const char* kTensFrom30[] = {"treinta", "cuarenta", "cincuenta", "sesenta",
                                       "setenta", "ochenta",  "noventa"};
constexpr const char* kHundreds[] = {"ciento",        "doscientos",  "trescientos",
                                     "cuatrocientos", "quinientos",  "seiscientos",
                                     "setecientos",   "ochocientos", "novecientos"};

constexpr long long kMillion = 1'000'000;

struct Scale {
    long long size;
    const char* one;
    const char* several;
};
constexpr Scale kScales[] = {{kMillion * kMillion, "un billón", " billones"},
                             {kMillion, "un millón", " millones"},
                             {1000, "mil", " mil"}};

// Needs a number of 0 or more, since the last line uses it as an index. The largest scale that
// fits is taken first, and the parts recurse: 21500 is spelled(21) + " mil", then spelled(500),
// "veintiún mil quinientos".
std::string spelled(long long number) {
    const auto then = [](const char* link, long long rest) {
        return rest == 0 ? std::string() : link + spelled(rest);
    };
    for (const auto& [size, one, several] : kScales) {
        if (number < size) continue;
        return (number / size == 1 ? one : spelled(number / size) + several) +
               then(" ", number % size);
    }
    // Exactly 100 is "cien", also as a multiplier ("cien mil"); from 101 on the table's "ciento"
    // applies.
    if (number == 100) return "cien";
    if (number > 100) return kHundreds[number / 100 - 1] + then(" ", number % 100);
    if (number >= 30) return kTensFrom30[number / 10 - 3] + then(" y ", number % 10);
    return kUpTo29[number];
}

// With no noun after it, a final "un" takes its full form, and the accent goes: 21 gives
// "veintiuno", 31 "treinta y uno".
std::string spelled_alone(long long number) {
    const std::string text = spelled(number);
    if (text.ends_with("ún")) return text.substr(0, text.rfind("ún")) + "uno";
    return text.ends_with("un") ? text + 'o' : text;
}

std::string counted(long long number, const char* noun) {
    // Spanish puts "de" after whole millions only: "dos millones de pesos", but "dos millones
    // quinientos mil pesos". Zero is also a multiple of a million, hence the first test.
    const bool whole_millions = number > 0 && number % kMillion == 0;
    return spelled(number) + (whole_millions ? " de " : " ") + noun + (number == 1 ? "" : "s");
}

}  // namespace

std::string DIGITODV(std::string_view number) {
    constexpr int kWeights[] = {3, 7, 13, 17, 19, 23, 29, 37, 41, 43, 47, 53, 59, 67, 71};
    number = number.substr(0, number.find('-'));
    const int* weight = kWeights;
    int sum = 0;
    // Weights run from the rightmost digit, and digits beyond the fifteenth are ignored. For
    // 800249704 the sum is 706, the remainder 2 and the check digit 11 - 2 = 9.
    for (auto c = number.rbegin(); c != number.rend() && weight != std::end(kWeights); ++c) {
        if (*c >= '0' && *c <= '9') sum += (*c - '0') * *weight++;
    }
    const int remainder = sum % 11;
    // For remainders 0 and 1 the subtraction would give 11 or 10, two characters, so the remainder
    // itself is the digit.
    return plain(remainder < 2 ? remainder : 11 - remainder);
}

std::string MONTOESC(double amount, std::string_view mode) {
    // Written as a negation so that NaN, which fails every comparison, throws too.
    if (!(std::abs(amount) < 1e15))
        throw Failure("El valor es demasiado grande para escribirlo en letras");
    const bool pesos = same_text(mode, "P");
    // Rounded before it is split, so that 1.999 becomes two pesos and not one peso with 100
    // centavos.
    const Decimal rounded = Decimal(amount).round_to(pesos ? 0.01 : 1);
    const Decimal whole = rounded.abs().whole_part();
    const auto units = static_cast<long long>(whole.to_double());
    const int cents = to_long(((rounded.abs() - whole) * 100).to_double());
    const std::string sign = rounded < 0 ? "menos " : "";
    if (!pesos) return sign + spelled_alone(units);
    return sign + counted(units, "peso") + (cents == 0 ? "" : " con " + counted(cents, "centavo"));
}

Date O_FCHCOMERCIAL(Date date, int days, std::string_view sign) {
    if (!date.valid()) return {};
    if (days == 0) return date;
    const CalendarDay start = date.calendar_day();
    const int day = start.day == days_in_month(start.year, start.month) ? 30 : start.day;
    // Days counted from year 0 in 30-day months. 31 January 2023 plus 30 counts as day 30, so the
    // offset in the year is 29 + 30 = 59: month 2, day 30, which the last line cuts to 28
    // February. The long long factor keeps a large `days` from overflowing.
    const long long elapsed = start.year * 360 + (start.month - 1) * 30 + (day - 1) +
                              (trim(sign) == "-" ? -1LL : 1LL) * days;
    if (elapsed < 0) return {};
    const int year = static_cast<int>(elapsed / 360);
    const int month = static_cast<int>(elapsed % 360 / 30) + 1;
    return Date::from(year, month,
                      std::min(static_cast<int>(elapsed % 30) + 1, days_in_month(year, month)));
}

}  // namespace rqau
