// Ends a run of table declarations. See declare_records.h. No include guard, on purpose.

#undef TABLE
#undef END_TABLE
#undef RQAU_COLUMN
#undef SERIAL
#undef TEXT
#undef VARTEXT
#undef DATE
#undef DATETIME
#undef REAL
#undef LONG
#undef SHORT
#undef BYTE
#undef SPANISH
#undef OURS
#undef GAP
#undef UNIQUE_KEY
#undef KEY
#undef INDEX
