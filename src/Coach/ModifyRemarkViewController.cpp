/*
 * Keeps the text in m_remarkName so it can be set before the view loads and copied into the field
 * in viewDidLoad. Confirm refuses empty text, stores the text, dismisses the screen and then tells
 * the delegate, which reads remarkName().
 */
#include "Coach/ModifyRemarkViewController.h"

#include "PublicClasses/Widgets/Unity.h"

#include <QLineEdit>

ModifyRemarkViewController::ModifyRemarkViewController(QWidget* parent)
    : MyBaseViewController(parent)
{
    setObjectName(QStringLiteral("ModifyRemarkViewController"));
}

void ModifyRemarkViewController::setRemarkName(const QString& text)
{
    // Stored first so that viewDidLoad can show it when the view does not exist yet.
    m_remarkName = text;
    if (mainView)
        mainView->nameTextField->setText(text);
}

void ModifyRemarkViewController::viewDidLoad()
{
    MyBaseViewController::viewDidLoad();
    setBackIsHidden(true);
    // The flag is read only here, so it must be set before the view loads; later changes do not
    // retitle.
    setVc_title(m_isModifySectionName ? QStringLiteral("修改分组名称") : QStringLiteral("修改备注"));
    mainView = MyBaseMainView::create<ModifyRemarkMainView>(this);
    mainView->setObjectName(QStringLiteral("mainView"));
    Unity::UIViewControllerAddMainView(this, mainView);
    showRightBtn(QStringLiteral("确认"));
    mainView->nameTextField->setText(m_remarkName);
}

void ModifyRemarkViewController::rightBtnClicked(QObject*)
{
    const QString text = mainView->nameTextField->text();
    if (text.isEmpty()) {
        Unity::showSystemAlertWithMessage(QStringLiteral("请输入内容！"), this);
        return;
    }
    // Saved before the delegate call so that remarkName() already returns the confirmed text.
    m_remarkName = text;
    dismissViewControllerAnimated(true);
    m_delegate.call(&ModifyRemarkViewControllerDelegate::back_ModifyRemark, nullptr);
}
