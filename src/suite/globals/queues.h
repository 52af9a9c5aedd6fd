// The globals that hold more than one value: the shared queues and the row-visibility group.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/values/date.h"
#include "platform/values/text.h"

namespace rqau {

// One selection criterion: a range of one classification of employees.
struct Criterion {
    int CNS = 0;  // priority; a filter takes the rows above 0
    VarText<60> CLASIFICA;
    VarText<20> DESDE;
    VarText<20> HASTA;
    VarText<40> CAMPO;  // the column, as SQL text
    int CNS1 = 0;       // CNS1 and CLASIFICA1 are the sort key, LLAVE
    Text<20> CLASIFICA1;
    int IND_CIA = 0;  // not 0: the level's values are held per company
    Text<40> PROMPT;

    bool operator==(const Criterion&) const = default;
};

// GLO:QCL, and any queue laid out like it. The rows stay in the order of LLAVE. A form edits
// `buffer`, so the rows do not change until it calls put().
struct CriteriaQueue {
    std::vector<Criterion> rows;
    Criterion buffer;
    std::size_t position = 0;  // the row that `buffer` was read from, counted from 0

    // Sets the row's LLAVE from its priority and name, and inserts it at its place.
    void add(Criterion row);
    // Reads a row into the buffer; false, with nothing changed, when there is no such row.
    bool get(std::size_t index);
    // Replaces the row that was read with the buffer, which then moves to its place.
    void put();
    void clear() { *this = {}; }

    bool operator==(const CriteriaQueue&) const = default;
};

// A row of GLO:QCAD: a concept's part in a concept grouping.
struct GroupedConcept {
    VarText<20> AGRUPACION;
    VarText<4> CONCEPTO;
    VarText<1> SIGNO;
    double PORCENT = 0;

    bool operator==(const GroupedConcept&) const = default;
};

// A row of GLO:QCPR: a period of a payroll's calendar.
struct CalendarPeriod {
    VarText<4> TIPO_NOM;
    VarText<4> CLASE_NOM;
    VarText<4> ANO;
    VarText<2> MES;
    VarText<2> PERIODO;
    Date F_INI;
    Date F_FIN;
    VarText<1> ESTADO;

    bool operator==(const CalendarPeriod&) const = default;
};

// KEV:SELFSV: what O_VERSELFSV is asked about. The caller fills one field.
struct RowToTest {
    VarText<20> CODIGO;  // a table's name or an employee's code
    VarText<20> CONCEPTO;
    VarText<20> NOMINA;  // payroll type and class, joined

    bool operator==(const RowToTest&) const = default;
};

}  // namespace rqau
