// IInvalidateTarget: something the document asks to repaint itself completely after an operation
// that changes what is shown (the view implements it). The document calls it only on the
// interface thread, from the operation that was called there; workers never call it.
#pragma once

class IInvalidateTarget {
public:
    virtual ~IInvalidateTarget();
    // Invalidates the whole client area without erasing the background.
    virtual void InvalidateAll() = 0;
};
