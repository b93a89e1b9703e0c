// The failure of one table row (a key that cannot be made). Thrown and caught inside the table
// loader only: D2TableMgr::LoadByTable logs it and goes on with the next row.
#pragma once

#include <stdexcept>
#include <string>

class RefRowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
