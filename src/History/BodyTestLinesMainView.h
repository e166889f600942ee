#pragma once

#include "PublicClasses/Screens/BodyTestLinesView.h"

class QLabel;
class ScrollView;

// The girth record page: the user card and six rows (tags 800 + i, their
// value labels 900 + i), "无数据" until a record is shown.
class BodyTestLinesMainView : public BodyTestLinesView {
    Q_OBJECT
public:
    static constexpr int userInfoHeight = 63;
    static constexpr qint64 kValueTagBase = 900;
    static constexpr int kRecordRowHeight = 40;

    explicit BodyTestLinesMainView(QWidget* parent = nullptr);

    void refreshTheData(const QJsonObject& row) override;
    void refreshTheDataInit();

    // The rows' height before a record: 35 points, scaled up on screens
    // taller than the 3.5-inch one.
    static int firstRowHeight(int screenHeight);
    // "88.5cm", or "无数据" for a missing, unreadable or 0 value.
    static QString valueText(const QJsonValue& value);
    // Shows a value text: "无数据" in the system grey, a length in the main colour.
    static void showValue(QLabel* label, const QString& text);
    static void setTextColor(QLabel* label, const QColor& color);

    // The value label of row `index` (0 to 5).
    QLabel* valueLabel(int index) const;

    ScrollView* myScrollView = nullptr;
    bool isHaveAddTheLabel = false;
    QStringList keyArr;

private:
    void buildCard();
    // Rows at height h; texts null keep "无数据" in the first grey.
    void buildRows(int h, const QStringList& texts);
};
