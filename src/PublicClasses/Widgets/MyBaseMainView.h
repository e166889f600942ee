#pragma once

#include <QWidget>

// Base of a screen's main view: its content is the layout named exactly like
// the concrete class, loaded by initWithFrame() once the object is complete.
// Make main views with create<T>().
class MyBaseMainView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kContentTag = 103;

    template <typename View, typename... Args>
    static View* create(Args&&... args)
    {
        auto* view = new View(std::forward<Args>(args)...);
        view->initWithFrame();
        return view;
    }

    // Loads the layout; subclasses that style their content call this first.
    virtual void initWithFrame();

protected:
    explicit MyBaseMainView(QWidget* parent = nullptr);
};
