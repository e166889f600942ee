#pragma once

#include <QCoreApplication>

// For an app-wide object that each app object (and each test) makes afresh:
// the one made last is the one everybody reads; instance() makes one, kept
// by the application object, when there is none yet.
template <typename T>
class LastMade {
public:
    static T* instance()
    {
        if (!current()) {
            auto* made = new T;
            made->setParent(QCoreApplication::instance());
        }
        return static_cast<T*>(current());
    }

protected:
    LastMade() { current() = this; }
    ~LastMade()
    {
        if (current() == this)
            current() = nullptr;
    }
    // Whether this one is still the one everybody reads.
    bool isLastMade() const { return current() == this; }

private:
    static LastMade*& current()
    {
        static LastMade* object = nullptr;
        return object;
    }
};
