// Turns table declarations into the bodies of their records' schema(). See declare_records.h.
// No include guard: this header is meant to be included many times.

#define TABLE(name)                            \
    const ::rqau::db::Schema& name::schema() { \
        static const ::rqau::db::Schema declared = [] { \
            ::rqau::db::Schema table(#name);
// Closes the lambda that fills the table and calls it at once. Its result initialises a static
// local, so each schema is built on the first call to schema() and shared afterwards.
#define END_TABLE    \
    return table;    \
    }                \
    ();              \
    return declared; \
    }
// The lambda captures nothing and finds the field inside whatever record it is given. Binding to
// Field& makes the compiler reject a member of another type, and for texts it yields the address
// of the TextBase part, whatever the width.
#define RQAU_COLUMN(name, type, width, Field)                                                      \
    table.add(::rqau::db::Column{#name, ::rqau::db::Type::type, width, [](void* record) -> void* { \
                                     Field& field = static_cast<Record*>(record)->name;            \
                                     return &field;                                                \
                                 }});
#define SERIAL(name) RQAU_COLUMN(name, long_int, 0, int) table.last().serial = true;
#define TEXT(name, width) RQAU_COLUMN(name, text, width, ::rqau::TextBase)
#define VARTEXT(name, width) RQAU_COLUMN(name, var_text, width, ::rqau::TextBase)
#define DATE(name) RQAU_COLUMN(name, date, 0, ::rqau::Date)
#define DATETIME(name) RQAU_COLUMN(name, date_time, 0, ::rqau::DateTime)
#define REAL(name) RQAU_COLUMN(name, real, 0, double)
#define LONG(name) RQAU_COLUMN(name, long_int, 0, int)
// The record's member is a plain int here and for BYTE; only the declared type says that the
// column is narrower.
#define SHORT(name) RQAU_COLUMN(name, short_int, 0, int)
#define BYTE(name) RQAU_COLUMN(name, byte, 0, int)
// The column expands first, so last() is the one just added: SPANISH(TEXT(APELLIDO, 30)) adds
// APELLIDO, then marks it.
#define SPANISH(column) column table.last().spanish = true;
#define OURS(column) column table.last().ours = true;
// Counts towards the column declared just before it, so a GAP needs one; two in a row add up.
#define GAP(bytes) table.last().gap += bytes;
#define UNIQUE_KEY(name, ...) table.add(name);
#define KEY(name, ...) table.add(name);
// Has no name to refer to, so the key is built on the spot from the column list as text.
#define INDEX(...) table.add(::rqau::db::Key{{}, #__VA_ARGS__});
