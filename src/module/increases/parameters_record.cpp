/*
 * Describes the parameters of an unattended increase twice: as a packed record laid over the
 * variables that receive them, and as help texts for whoever fills them in. Both go by the same
 * IN: names, so a field that is added or renamed has to change in both places.
 */
#include "module/increases/parameters_record.h"

#include "suite/unattended_usage.h"

namespace rqau {
namespace increases {

// The order of the entries and their widths are the layout of the record, so moving one shifts
// those after it. The fields stand for the variables themselves, which therefore have to outlive
// the record. The motive and SINCICLOS come from `loc`, the others from the globals.
PackedRecord parameter_record(Glo& glo, WindowChoices& loc) {
    using namespace packed;
    return {real("IN:AUMENTO", glo.AUMENTO),
            text("IN:TP_AUMENTO", glo.TP_AUMENTO),
            digits("IN:SALMES", glo.SALMES, 1),
            text("IN:TPCALENDAR", glo.TPCALENDAR),
            real("IN:DIAS", glo.DIAS),
            digits("IN:F_D", glo.F_D, 8),
            text("IN:COD_MOTIVO", loc.COD_MOTIVO, 3),
            digits("IN:REVERSARAUM", glo.REVERSARAUM, 1),
            digits("IN:FIJO", glo.FIJO, 1),
            real("IN:VALORFIJO", glo.VALORFIJO),
            text("IN:ANTIGUEDAD", glo.ANTIGUEDAD),
            real("IN:NDIAS", glo.NDIAS),
            digits("IN:F_ID", glo.F_ID, 8),
            digits("IN:F_FD", glo.F_FD, 8),
            real("IN:AUMENTOENERO", glo.AUMENTOENERO),
            real("IN:SALARIO2", glo.SALARIO2),
            text("IN:SINCICLOS", loc.SINCICLOS),
            text("IN:REDONDEA", glo.REDONDEA, 1),
            digits("IN:CONAUMENTO", glo.CONAUMENTO, 1),
            digits("IN:RED_SALMES", glo.RED_SALMES, 1),
            digits("IN:SALARIOIGU", glo.SALARIOIGU, 1)};
}

}  // namespace increases

UnattendedUsage Pau0301_usage() {
    // Owns the variables that its record is laid over, so that the usage can be described without
    // a running window.
    struct Parameters {
        Glo glo;
        increases::WindowChoices loc;
        // parameter_record needs no qualification here: it is found through the namespace of
        // WindowChoices, the type of `loc`.
        PackedRecord record() { return parameter_record(glo, loc); }
    };
    // The first list holds the settings given as globals outside the record, the second the fields
    // of the record. The meaning of IN:NDIAS depends on IN:ANTIGUEDAD: days for Antiguedad, a
    // salary for Salario, Rango and Mixta.
    return UnattendedUsage::of<Parameters>(
        "Aumento salarial por parámetros, o su reversión",
        {{"GLO:FILTRADO", "condición SQL sobre EMP que elige a los empleados"},
         {"GLO:ORDEN", "columnas de EMP por las que se ordenan"},
         {"KEV:FILTRADO", "condición SQL de los excluidos de un aumento por Cumpleaños"}},
        {{"IN:AUMENTO", "el porcentaje, el valor que se suma o el salario fijo"},
         {"IN:TP_AUMENTO", "P porcentaje, V valor; F, otra letra o nada: salario fijo"},
         {"IN:SALMES", "1: el salario fijo es mensual"},
         {"IN:TPCALENDAR", "C comercial, J juliano"},
         {"IN:DIAS", "días de antigüedad del tipo Mixta"},
         {"IN:F_D", "fecha del aumento"},
         {"IN:COD_MOTIVO", "motivo del aumento"},
         {"IN:REVERSARAUM", "1: reversa el aumento de esa fecha y ese motivo"},
         {"IN:FIJO", "1: suma además VALORFIJO"},
         {"IN:ANTIGUEDAD", "Normal, Antiguedad, Salario, Rango, Cumpleaños o Mixta"},
         {"IN:NDIAS", "días del tipo Antiguedad, o el primer salario de referencia"},
         {"IN:F_ID", "primer día de los aniversarios del tipo Cumpleaños"},
         {"IN:F_FD", "último día de esos aniversarios"},
         {"IN:AUMENTOENERO", "aumento mensual de enero, que el tipo Cumpleaños descuenta"},
         {"IN:SALARIO2", "segundo salario de referencia"},
         {"IN:SINCICLOS", "1: reporte sin ciclos"},
         {"IN:REDONDEA", "S ninguno, U unidad, D diez, C cien, M mil, X mil superior"},
         {"IN:CONAUMENTO", "1: también a quien tuvo un aumento reciente"},
         {"IN:RED_SALMES", "1: se redondea el salario mensual"},
         {"IN:SALARIOIGU", "1: solo los salarios iguales al de referencia"}});
}

}  // namespace rqau
