// Exceptions raised by the collections: an index outside a CArray raises CInvalidArgException.
#pragma once

#include <stdexcept>

class CInvalidArgException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};
