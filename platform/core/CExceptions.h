// Exceptions of the platform: an index outside a CArray raises CInvalidArgException; a document
// that refuses what it reads or cannot write what it keeps raises CArchiveException from its
// Serialize, and the document base reports it to the user.
#pragma once

#include <stdexcept>
#include <string>

class CInvalidArgException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// what() is the reason, in Spanish and meant for the user, e.g. "línea 3: signo no válido «7»".
class CArchiveException : public std::runtime_error {
public:
    explicit CArchiveException(const std::string& reason) : std::runtime_error(reason) {}
};
