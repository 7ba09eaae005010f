#include "presentation/screens/auth/must_login_widget.h"

#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/screens/auth/icon_view.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {
// The sheet's surface: white with the top corners rounded by 20.
class LoginRequiredSheet : public QWidget
{
public:
    explicit LoginRequiredSheet(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("loginRequiredSheet"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double r = ui::dpf(20);
        QPainterPath path;
        const QRectF rect = this->rect();
        path.moveTo(rect.left(), rect.bottom() + 1);
        path.lineTo(rect.left(), rect.top() + r);
        path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 180, -90);
        path.lineTo(rect.right() + 1 - r, rect.top());
        path.arcTo(QRectF(rect.right() + 1 - 2 * r, rect.top(), 2 * r, 2 * r), 90, -90);
        path.lineTo(rect.right() + 1, rect.bottom() + 1);
        path.closeSubpath();
        p.fillPath(path, Qt::white);
    }
};
} // namespace

MustLoginWidget::MustLoginWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mustLoginWidget"));
    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 20);
    ui::setSpacing(column, 16);
    column->addStretch(1);
    column->addWidget(new IconView(QStringLiteral("lock"), AppColors::red(), 40, this), 0, Qt::AlignHCenter);
    auto* text = new CustomText(QStringLiteral("يجب تسجيل الدخول للمتابعة"), TextStyleEnum::normal, this);
    text->setObjectName(QStringLiteral("mustLoginText"));
    text->setFontSize(18);
    text->setFontWeight(700);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    m_button = new DefaultButton(
        QStringLiteral("تسجيل الدخول"), [this] { onLogin(); }, this);
    m_button->setObjectName(QStringLiteral("mustLoginButton"));
    m_button->setLabelColor(Qt::white);
    column->addWidget(m_button);
    column->addStretch(1);
}

void MustLoginWidget::onLogin()
{
    WidgetNavigator* nav = WidgetNavigator::of(this);
    if (!nav)
        return;
    // Closing the sheet deletes this panel later, after this call returns.
    if (m_sheet)
        nav->popRoute(m_sheet);
    nav->pushNamed(Routes::loginSeparate);
}

void showLoginRequiredBottomSheet(QWidget* context)
{
    WidgetNavigator* nav = WidgetNavigator::of(context);
    if (!nav)
        return;
    auto* sheet = new LoginRequiredSheet;
    auto* layout = new QVBoxLayout(sheet);
    ui::setMargins(layout, 0, 10, 0, 10);
    auto* panel = new MustLoginWidget(sheet);
    panel->setSheet(sheet);
    layout->addWidget(panel);
    ui::reapply(sheet);
    nav->pushModal(QStringLiteral("loginRequiredSheet"), sheet, WidgetNavigator::Kind::bottomSheet, {});
}
