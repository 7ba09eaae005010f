#pragma once

#include <QPointer>
#include <QWidget>

class CartCubit;
class CouponWidget;
class DefaultButton;
class MyCartItem;
class PagedListView;

// The cart: the paged entries, each removable, and under them the coupon box and the buy button
// with the amount to pay. It is the layout's cart tab, and the page "/cart" (with a top bar of its
// own there). Creating it loads the cart from page 1.
class MyCartScreen : public QWidget
{
    Q_OBJECT
public:
    explicit MyCartScreen(bool withBar = false, QWidget* parent = nullptr);

    PagedListView* list() const { return m_list; }
    CouponWidget* couponWidget() const { return m_coupon; }
    DefaultButton* buyButton() const { return m_buy; }
    MyCartItem* delegate() const { return m_delegate; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void followController();
    void rebuildBottom();
    void remove(const QModelIndex& index);
    void buy();

    CartCubit& m_cubit;
    PagedListView* m_list;
    MyCartItem* m_delegate;
    QWidget* m_bottom;
    CouponWidget* m_coupon;
    DefaultButton* m_buy;
    bool m_buying = false;
};
