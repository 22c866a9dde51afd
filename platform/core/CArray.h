// CArray: a resizable array whose checked accessors raise CInvalidArgException for an index
// outside [0, GetSize()). Not thread-safe: the owner decides who may touch it.
#pragma once

#include "platform/core/CExceptions.h"

#include <string>
#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&> class CArray {
public:
    CArray() = default;

    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_data.empty(); }

    // New elements are value-initialised (zero for plain records).
    void SetSize(int newSize) {
        if (newSize < 0)
            throw CInvalidArgException("CArray::SetSize: negative size");
        m_data.resize(static_cast<std::size_t>(newSize));
    }
    void RemoveAll() { m_data.clear(); }
    int Add(ARG_TYPE value) {
        m_data.push_back(value);
        return GetSize() - 1;
    }

    TYPE& ElementAt(int i) { return m_data[Check(i)]; }
    const TYPE& GetAt(int i) const { return m_data[Check(i)]; }
    void SetAt(int i, ARG_TYPE value) { m_data[Check(i)] = value; }
    TYPE& operator[](int i) { return ElementAt(i); }
    const TYPE& operator[](int i) const { return GetAt(i); }

    TYPE* GetData() { return m_data.data(); }
    const TYPE* GetData() const { return m_data.data(); }

private:
    std::size_t Check(int i) const {
        if (i < 0 || static_cast<std::size_t>(i) >= m_data.size())
            throw CInvalidArgException("CArray index " + std::to_string(i) + " outside 0.." +
                                       std::to_string(m_data.size()));
        return static_cast<std::size_t>(i);
    }

    std::vector<TYPE> m_data;
};
