#pragma once

#include "platform/TableView.h"

class ImageView;
class QLabel;
class QPushButton;

// One row of the message centre, 70 points high: the round head image, the
// title and the text, and at the right the accept button or the accepted
// label. Made by its layout "NotificationCenterCell"; the list fills it.
class NotificationCenterCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "plovanterix";
    static constexpr int kHeight = 70;
    static constexpr int kDescriptionFontSize = 11;

    explicit NotificationCenterCell(QWidget* parent = nullptr);

    ImageView* headerImageV = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* descriptionLabel = nullptr;
    QPushButton* agreeBtn = nullptr;
    QLabel* rightLabel = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
