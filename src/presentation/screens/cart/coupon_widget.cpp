/*
 * Lets the user apply a coupon and shows its discount once the cart has one. The button and the
 * Enter key both lead to apply, which passes the typed code to the CartCubit. The display is not
 * set from that call: rebuild derives it from the cubit's couponAmount whenever the cubit reports
 * a change.
 */
#include "presentation/screens/cart/coupon_widget.h"

#include "core/themes/app_colors.h"
#include "domain/models/cart/cart_rules.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/default_text_field.h"
#include "presentation/screens/cart/cubit/cart_cubit.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

CouponWidget::CouponWidget(CartCubit& cubit, QWidget* parent) : QWidget(parent), m_cubit(cubit)
{
    setObjectName(QStringLiteral("couponWidget"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The button applies the code; it is not the purchase, so it does not say "buy".
    m_apply = new DefaultButton(QStringLiteral("تطبيق"), [this] { apply(); });
    m_apply->setObjectName(QStringLiteral("couponApply"));
    m_apply->setLabelColor(AppColors::white());
    m_apply->setButtonWidth(90);
    m_apply->setLabelFont(15, 600);
    m_apply->setAccessibleDescription(QStringLiteral("تطبيق رمز الكوبون على السلة"));

    DefaultTextFieldOptions options;
    options.label = QStringLiteral("رمز الكوبون");
    options.hintText = QStringLiteral("اكتب رمز الكوبون");
    options.hideDivider = true;
    // The button is handed over through the options, so it must exist before the field is built.
    options.prefixIcon = m_apply;
    m_field = new DefaultTextField(options, this);
    m_field->setObjectName(QStringLiteral("couponField"));
    connect(m_field->lineEdit(), &QLineEdit::returnPressed, this, [this] { apply(); });
    column->addWidget(m_field);

    m_line = new CustomText(QString(), TextStyleEnum::normal, this);
    m_line->setObjectName(QStringLiteral("couponApplied"));
    m_line->setTextColor(AppColors::primiry());
    m_line->setWordWrap(true);
    column->addWidget(m_line);

    connect(&m_cubit, &CubitBase::changed, this, &CouponWidget::rebuild);
    // The first call is needed because the cart may already hold a coupon when this widget is
    // created.
    rebuild();
}

void CouponWidget::rebuild()
{
    // An amount of zero stands for no coupon, so exactly one of field and line is shown.
    const bool applied = m_cubit.couponAmount.toDouble() != 0;
    m_field->setVisible(!applied);
    m_line->setVisible(applied);
    if (applied)
        m_line->setText(cart::couponLine(m_cubit.couponAmount));
}

void CouponWidget::apply()
{
    // One request at a time: the overlay covers the window, but Enter may come twice.
    if (m_applying)
        return;
    m_applying = true;
    QPointer<CouponWidget> self(this);
    QPointer<CartCubit> cubit(&m_cubit);
    // The lambda captures nothing because the closure is gone after this statement, while the
    // coroutine may still be waiting. Its parameters live on in the coroutine, and the guarded
    // pointers tell whether the widget and cubit still exist.
    [](QPointer<CouponWidget> self, QPointer<CartCubit> cubit, QString code) -> QCoro::Task<void> {
        if (!cubit)
            co_return;
        co_await cubit->applyCoupon(std::move(code));
        if (self)
            self->m_applying = false;
    }(self, cubit, m_field->text());
}
