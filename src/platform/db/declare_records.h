// Turns table declarations into record structs. A table is declared once, in a .def file:
//
//   TABLE(HSL)                          struct HSL, plain and copyable; HSL::schema()
//       SERIAL(CNSHSL)                  int, numbered by the database; one a table at most
//       TEXT(EMPLEADO, 20)              Text<20>, CHAR(20)
//       VARTEXT(NOTA, 20)               VarText<20>, VARCHAR(20)
//       DATE(F_AUMENTO) DATETIME(F_P)
//       REAL(SALARIO) LONG(N) SHORT(S) BYTE(B)
//       SPANISH(TEXT(APELLIDO, 30))     ordered as Spanish words; other text, as codes
//       OURS(TEXT(OBSERVACION, 60))     the name is ours: an installation may have to correct it
//       GAP(6)                          bytes of the audit image that no column describes
//       UNIQUE_KEY(HSLLLAVE, EMPLEADO, -F_AUMENTO)     HSL::HSLLLAVE; "-" is descending
//       KEY(HSLFECHA, F_AUMENTO)        not unique
//       INDEX(COD_MOTIVO)
//   END_TABLE
//
// and the file is included, inside the records' namespace, between this header and declare_end.h.
// One source file includes it again after declare_schemas.h. Include record.h first.
// No include guard: this header is meant to be included many times.

#define TABLE(name)                 \
    struct name {                   \
        using Record = struct name; \
        static const ::rqau::db::Schema& schema();
#define END_TABLE \
    }             \
    ;
#define SERIAL(name) int name = 0;
#define TEXT(name, width) ::rqau::Text<width> name{};
#define VARTEXT(name, width) ::rqau::VarText<width> name{};
#define DATE(name) ::rqau::Date name{};
#define DATETIME(name) ::rqau::DateTime name{};
#define REAL(name) double name = 0;
#define LONG(name) int name = 0;
#define SHORT(name) int name = 0;
#define BYTE(name) int name = 0;
#define SPANISH(column) column
#define OURS(column) column
#define GAP(bytes)
#define UNIQUE_KEY(name, ...) static constexpr ::rqau::db::Key name{#name, #__VA_ARGS__, true};
#define KEY(name, ...) static constexpr ::rqau::db::Key name{#name, #__VA_ARGS__, false};
#define INDEX(...)
