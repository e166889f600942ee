#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

// A non-owning delegate reference. When the delegate is also a QObject it
// reads as null once that object is gone, so a late tap never reaches a
// destroyed screen.
template <typename Delegate>
class DelegatePointer {
public:
    DelegatePointer() = default;
    DelegatePointer(Delegate* delegate) { *this = delegate; }

    DelegatePointer& operator=(Delegate* delegate)
    {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject*>(delegate);
        m_isObject = !m_object.isNull();
        return *this;
    }

    Delegate* get() const { return (!m_isObject || m_object) ? m_delegate : nullptr; }
    Delegate* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Calls the operation on the delegate, or does nothing when there is none
    // (never set, or already destroyed): a view tells its delegate in one line.
    template <typename Operation, typename... Args>
    void call(Operation operation, Args&&... args) const
    {
        if (Delegate* target = get())
            std::invoke(operation, target, std::forward<Args>(args)...);
    }

private:
    Delegate* m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};
