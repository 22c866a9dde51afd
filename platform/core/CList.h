// CList: a doubly linked list walked through opaque POSITION handles. A position stays valid
// until its own element is removed, so callers may read the next position before they act on the
// current element. Not thread-safe: the owner decides who may touch it.
#pragma once

#include <cstddef>
#include <utility>

using POSITION = struct CListPosition*;

template <class TYPE, class ARG_TYPE = const TYPE&> class CList {
    struct Node {
        TYPE value;
        Node* prev;
        Node* next;
    };

public:
    CList() = default;
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() { RemoveAll(); }

    std::size_t GetCount() const { return m_count; }
    std::size_t GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    POSITION GetHeadPosition() const { return ToPos(m_head); }
    POSITION GetTailPosition() const { return ToPos(m_tail); }

    TYPE& GetHead() { return m_head->value; }
    const TYPE& GetHead() const { return m_head->value; }
    TYPE& GetTail() { return m_tail->value; }
    const TYPE& GetTail() const { return m_tail->value; }

    // Returns the element at pos and advances pos to the next one (null after the tail).
    TYPE& GetNext(POSITION& pos) {
        Node* n = FromPos(pos);
        pos = ToPos(n->next);
        return n->value;
    }
    const TYPE& GetNext(POSITION& pos) const {
        Node* n = FromPos(pos);
        pos = ToPos(n->next);
        return n->value;
    }
    // Returns the element at pos and moves pos to the previous one (null before the head).
    TYPE& GetPrev(POSITION& pos) {
        Node* n = FromPos(pos);
        pos = ToPos(n->prev);
        return n->value;
    }
    TYPE& GetAt(POSITION pos) { return FromPos(pos)->value; }
    const TYPE& GetAt(POSITION pos) const { return FromPos(pos)->value; }

    POSITION AddTail(ARG_TYPE value) {
        Node* n = new Node{TYPE(value), m_tail, nullptr};
        if (m_tail)
            m_tail->next = n;
        else
            m_head = n;
        m_tail = n;
        ++m_count;
        return ToPos(n);
    }
    POSITION AddHead(ARG_TYPE value) {
        Node* n = new Node{TYPE(value), nullptr, m_head};
        if (m_head)
            m_head->prev = n;
        else
            m_tail = n;
        m_head = n;
        ++m_count;
        return ToPos(n);
    }

    TYPE RemoveHead() {
        TYPE v = std::move(m_head->value);
        RemoveAt(ToPos(m_head));
        return v;
    }

    void RemoveAt(POSITION pos) {
        Node* n = FromPos(pos);
        if (n->prev)
            n->prev->next = n->next;
        else
            m_head = n->next;
        if (n->next)
            n->next->prev = n->prev;
        else
            m_tail = n->prev;
        delete n;
        --m_count;
    }

    void RemoveAll() {
        Node* n = m_head;
        while (n) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
    }

    // Position of the first element equal to value, searching after startAfter when given.
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
        Node* n = startAfter ? FromPos(startAfter)->next : m_head;
        for (; n; n = n->next)
            if (n->value == value)
                return ToPos(n);
        return nullptr;
    }

private:
    static POSITION ToPos(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* FromPos(POSITION p) { return reinterpret_cast<Node*>(p); }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    std::size_t m_count = 0;
};
