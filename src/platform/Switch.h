#pragma once

#include <QAbstractButton>
#include <QColor>

// An on/off switch as phones draw it: a rounded track with a round knob that
// sits right when on. A tap flips it; toggled(bool) tells the new state,
// whether a tap or setOn changed it. Off until told otherwise.
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 51;
    static constexpr int kHeight = 31;

    explicit Switch(QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on) { setChecked(on); }

    // The track's colour when on.
    QColor onTintColor() const { return m_onTint; }
    void setOnTintColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_onTint = QColor(76, 217, 100);
};
