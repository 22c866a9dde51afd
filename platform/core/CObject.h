// CObject: the common root of the few model classes that are handled polymorphically. It only
// gives a virtual destructor; it carries no state. Thread use follows the derived class.
#pragma once

class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject() = default;
};
