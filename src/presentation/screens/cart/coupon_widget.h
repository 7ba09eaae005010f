#pragma once

#include <QWidget>

class CartCubit;
class CustomText;
class DefaultButton;
class DefaultTextField;

// The coupon box under the cart: a field for the code with an apply button at its start, or, once
// a coupon took effect, the line that tells its discount. Follows every state of the cart.
class CouponWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CouponWidget(CartCubit& cubit, QWidget* parent = nullptr);

    DefaultTextField* field() const { return m_field; }
    DefaultButton* applyButton() const { return m_apply; }
    CustomText* appliedLine() const { return m_line; }

private:
    void rebuild();
    void apply();

    CartCubit& m_cubit;
    DefaultTextField* m_field;
    DefaultButton* m_apply;
    CustomText* m_line;
    bool m_applying = false;
};
