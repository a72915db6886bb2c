// Expands KORVANE_TABLE_ACCESSOR(Accessor, Interface) once for every table
// accessor of the system object, in their order. No include guard: include it
// wherever the expansion is wanted, with KORVANE_TABLE_ACCESSOR defined.
#define KORVANE_TABLE_PLAIN(Accessor, Interface, Getter, Table) KORVANE_TABLE_ACCESSOR(Accessor, Interface)
#define KORVANE_TABLE_WG(Accessor, Interface, Getter, Table) KORVANE_TABLE_ACCESSOR(Accessor, Interface)
#define KORVANE_TABLE_NOT_BUILT(Accessor, Interface, Table) KORVANE_TABLE_ACCESSOR(Accessor, Interface)
#include "system/core/table_accessors_bindings.inc"
#undef KORVANE_TABLE_NOT_BUILT
#undef KORVANE_TABLE_WG
#undef KORVANE_TABLE_PLAIN
