// Names no entry of a library can go by, as SQL values, and the words that
// say why (StoredNameDamage): for the user library and the wind rose table
// alike.
#pragma once

struct DamagedName {
    const char* name;
    const char* value;  // SQL
    const char* damage;
};

inline constexpr DamagedName kDamagedNames[] = {
    {"Null", "NULL", "has no name"},
    {"Integer", "123", "has the number 123 for a name"},
    {"Real", "2.5", "has the number 2.5 for a name"},
    {"Blob", "x'476f6f64'", "has binary data for a name"},
    {"Nul", "'Go' || char(0) || 'od'", "has a name holding a NUL character"},
    {"FarTooLong", "printf('%.*c', 5000, 'x')", "has a name of 5000 bytes, far too long for a name"},
};
