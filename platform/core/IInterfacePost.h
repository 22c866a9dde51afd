// IInterfacePost: a request that any thread may raise to have an action run on the interface
// thread, as a posted message would. Post returns at once and never runs the action itself;
// posts raised before the action has run merge into one run. The window layer implements it
// (CInterfacePost), so that code without a toolkit, such as a worker of the model, can ask for
// work on the interface thread. Post may be called from any thread.
#pragma once

class IInterfacePost {
public:
    virtual ~IInterfacePost() = default;
    virtual void Post() = 0;
};
