#pragma once

#include "PublicClasses/Screens/BodyTestLinesView.h"

#include <QList>

// The girth record page: the user card and the six girth tiles.
class BodyTestLinesMainView : public BodyTestLinesView {
    Q_OBJECT
public:
    explicit BodyTestLinesMainView(QWidget* parent = nullptr);

    void refreshTheData(const QJsonObject& row) override;

    // The value label of tile `index` (0 to 5).
    QLabel* valueLabel(int index) const { return m_values.value(index); }

private:
    QList<QLabel*> m_values;
};
