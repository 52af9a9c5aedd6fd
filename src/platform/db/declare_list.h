// Turns table declarations into a list of their schemas, for the braces of a db::Schemas.
// See declare_records.h. No include guard: this header is meant to be included many times.

#define TABLE(name) &name::schema(),
#define END_TABLE
#define SERIAL(...)
#define TEXT(...)
#define VARTEXT(...)
#define DATE(...)
#define DATETIME(...)
#define REAL(...)
#define LONG(...)
#define SHORT(...)
#define BYTE(...)
#define SPANISH(...)
#define OURS(...)
#define GAP(...)
#define UNIQUE_KEY(...)
#define KEY(...)
#define INDEX(...)
