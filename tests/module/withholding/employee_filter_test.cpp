#include "module/withholding/employee_filter.h"

#include "support/procedure_test.h"

namespace rqau::withholding {
namespace {

TEST(ColumnOfStructure, IsAKnownColumnAPlainIdentifierOrNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"relacionsindical", "REL_SINDICAL"},
        {"Sucursal ", "SUC_CIA"},
        {"Area", "AREA"},
        {"a234567890_234567890XYZ", "A234567890_234567890"},
        {"TERCERO", ""},
        {"Producto", ""},
        {"Tipo Contrato", ""},
        {"2AREA", ""},
        {"AREA;--", ""},
        {"", ""},
    };
    for (const auto& [name, column] : cases) EXPECT_EQ(column_of_structure(name), column) << name;
}

using EmployeeFilterTest = test::ProcedureTest;

TEST_F(EmployeeFilterTest, EachWindowHasItsOwnText) {
    using enum ClassifiedBy;
    using enum FilterFor;
    const struct {
        ClassifiedBy by;
        const char* structure_name;
        FilterFor use;
        const char* filter;
        const char* order;
    } cases[] = {
        {nothing, "Area", semester_by_dates, "", ""},
        {structure, "Producto", semester_by_periods,
         "EMP.TIPO_NOM  = '01' AND EMP.CLASE_NOM = '02'", ""},
        {structure, "Depto", semester_by_dates, " EMP.DPTO >= 'A' AND  EMP.DPTO <= 'O''N'", ""},
        {employee, "", semester_by_periods,
         " EMP.EMPLEADO >= 'A' AND  EMP.EMPLEADO <= 'O''N' AND EMP.TIPO_NOM  = '01' AND "
         "EMP.CLASE_NOM = '02'",
         ""},
        {structure, "Tercero", taxable_income, " EMP.TIPO_NOM = '01' AND  EMP.CLASE_NOM = '02'",
         ""},
        {structure, "Area", taxable_income,
         " EMP.TIPO_NOM = '01' AND  EMP.CLASE_NOM = '02' AND  EMP.AREA >= 'A' AND  EMP.AREA <= "
         "'O''N'",
         " EMP.AREA"},
    };
    glo.TIPO_NOM = "01";
    glo.CLASE_NOM = "02";
    glo.DESDE = "A";
    glo.HASTA = "O'N";
    for (const auto& each : cases) {
        glo.CLASIFICA = each.structure_name;
        ARMAR_FILTRO_EMPLEADOS(ctx, each.by, each.use);
        EXPECT_EQ(glo.FILTRADO, each.filter);
        EXPECT_EQ(glo.ORDEN, each.order);
    }
}

}  // namespace
}  // namespace rqau::withholding
