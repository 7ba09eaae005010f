/*
 * Shows the cart as a paged list with the coupon box and the buy button beneath, all fed by the
 * shared cart holder. A new paging controller reaches the list through followController, while
 * state changes and row changes end in rebuildBottom, which derives the lower part afresh each
 * time. Removing and buying are coroutines that wait for the holder's answer. They hold guarded
 * pointers, because the screen or its list may be gone when the answer comes.
 */
#include "presentation/screens/cart/my_cart_screen.h"

#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/utiles.h"
#include "domain/models/cart/cart_rules.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/error_widget_with_try_again.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/lottie_view.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/auth/must_login_widget.h"
#include "presentation/screens/cart/coupon_widget.h"
#include "presentation/screens/cart/cubit/cart_cubit.h"
#include "presentation/screens/cart/my_cart_item.h"
#include "presentation/shared/course_item.h"
#include "presentation/shared/page_start.h"
#include "presentation/shimmers/course_shimmer.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
constexpr double kContentWidth = 760;

QWidget* emptyCartView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("emptyCart"));
    auto* column = new QVBoxLayout(view);
    // Spare height is shared 1 to 2, so the content sits above the middle: of 300 spare pixels,
    // 100 lie above it and 200 below.
    column->addStretch(1);
    column->addWidget(new LottieView(QStringLiteral(":/assets/json/empty-cart.json"), 220), 0,
                      Qt::AlignHCenter);
    auto* text = new CustomText(QStringLiteral("لم تضف اي درس الي السلة "), TextStyleEnum::large);
    text->setObjectName(QStringLiteral("emptyCartText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addStretch(2);
    return view;
}
} // namespace

// The holder is kept as a reference, so it has to outlive the screen.
MyCartScreen::MyCartScreen(bool withBar, QWidget* parent) : QWidget(parent), m_cubit(CartCubit::get(parent))
{
    QVBoxLayout* column
        = startPage(this, QStringLiteral("myCartScreen"), AppColors::lightGreybackgound(),
                    withBar ? new AppBarWidget(QStringLiteral("السلة"), false, this) : nullptr);

    // Runs before the signals are connected, so this screen does not hear of the controller made
    // here; the followController call at the end of the constructor picks it up instead.
    m_cubit.initCart();

    auto* body = new QWidget(this);
    auto* centre = new QHBoxLayout(body);
    ui::setMargins(centre, 16, 12, 16, 0);
    centre->addStretch(1);
    auto* content = new QVBoxLayout;
    content->setSpacing(ui::dp(12));

    m_delegate = new MyCartItem;
    // The list starts without a controller; followController hands it over once the roles are
    // bound.
    m_list = new PagedListView(nullptr, m_delegate, body);
    m_list->setObjectName(QStringLiteral("cartList"));
    m_list->listView()->setObjectName(QStringLiteral("cartListView"));
    m_list->listView()->setAccessibleName(QStringLiteral("السلة"));
    m_list->listView()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_list->setFirstPageLoadingView(new CourseShimmer);
    m_list->setNoItemsView(emptyCartView());
    m_list->setFirstPageErrorView(new ErrorWidgetWithTryAgain([this] { m_cubit.refreshCart(); }));
    content->addWidget(m_list, 1);

    m_bottom = new QWidget(body);
    m_bottom->setObjectName(QStringLiteral("cartBottom"));
    auto* bottom = new QVBoxLayout(m_bottom);
    ui::setMargins(bottom, 0, 0, 0, 16);
    bottom->setSpacing(ui::dp(12));
    m_coupon = new CouponWidget(m_cubit, m_bottom);
    bottom->addWidget(m_coupon);
    m_buy = new DefaultButton(
        cart::buyLabel(m_cubit.total()), [this] { buy(); }, m_bottom);
    m_buy->setObjectName(QStringLiteral("cartBuy"));
    m_buy->setLabelColor(AppColors::white());
    bottom->addWidget(m_buy);
    content->addWidget(m_bottom);

    auto* holder = new QWidget(body);
    holder->setLayout(content);
    content->setContentsMargins(0, 0, 0, 0);
    // The side stretches of 1 against 1000 leave a narrow window almost wholly to the content.
    // Once the content reaches its maximum width, they share the rest equally and keep it centred.
    ui::setMaximumWidth(holder, kContentWidth);
    centre->addWidget(holder, 1000);
    centre->addStretch(1);
    column->addWidget(body, 1);

    connect(m_delegate, &ListItemDelegate::actionPressed, this,
            [this](const QModelIndex& index, const QString& key) {
                if (key == MyCartItem::deleteAction)
                    remove(index);
            });
    connect(&m_cubit, &CubitBase::changed, this, &MyCartScreen::rebuildBottom);
    connect(&m_cubit, &CartCubit::cartControllerChanged, this, &MyCartScreen::followController);
    followController();
}

// Called once at construction and again for each new controller. Roles and texts are set before
// the list receives the controller, so its rows can be read in full from the first paint. The
// unique connections keep a repeated call with the same controller from running rebuildBottom
// twice per change.
void MyCartScreen::followController()
{
    PagingController<Course>* controller = m_cubit.cartController;
    if (controller) {
        MyCartItem::bindRoles(*controller);
        controller->setItemTexts([](const Course& c) { return c.title.value_or(QString()); },
                                 &CourseItem::detailsText);
        // The amount follows the rows as they arrive and go.
        for (auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
            connect(controller, signal, this, &MyCartScreen::rebuildBottom, Qt::UniqueConnection);
        connect(controller, &QAbstractItemModel::modelReset, this, &MyCartScreen::rebuildBottom,
                Qt::UniqueConnection);
    }
    m_list->setController(controller);
    rebuildBottom();
}

// Can be called at any time, as it only reads the holder. While loading, both the coupon box and
// the button are hidden; a loaded empty cart shows the button disabled and no coupon box; a cart
// with entries shows both, with the button enabled.
void MyCartScreen::rebuildBottom()
{
    const bool loaded = !m_cubit.isLoading;
    const bool hasEntries = m_cubit.cartController && !m_cubit.cartController->items().empty();
    m_coupon->setVisible(loaded && hasEntries);
    m_buy->setVisible(loaded);
    m_buy->setText(cart::buyLabel(m_cubit.total()));
    m_buy->setEnabled(hasEntries);
}

void MyCartScreen::remove(const QModelIndex& index)
{
    const QString id = index.data(MyCartItem::idRole).toString();
    // The row's picture is taken now: the list reloads as soon as the server agrees.
    ItemListView* view = m_list->listView();
    const QRect rect = view->visualRect(index);
    // Both visualRect and grab work in viewport coordinates, so the same rectangle later places
    // the exit picture. Without a valid rectangle the picture stays null and playRemoval does
    // nothing.
    const QPixmap picture = rect.isValid() ? view->viewport()->grab(rect) : QPixmap();
    QPointer<CartCubit> cubit(&m_cubit);
    // Everything is passed as a parameter and nothing captured: the lambda object dies at the end
    // of this statement, while parameters live on in the coroutine's frame across the wait.
    [](QPointer<CartCubit> cubit, QPointer<ItemListView> view, QRect rect, QPixmap picture,
       QString id) -> QCoro::Task<void> {
        if (!cubit)
            co_return;
        const bool removed = co_await cubit->deleteFromCart(std::move(id));
        // A refused removal leaves the row as it is, and a list destroyed meanwhile has nowhere to
        // play the exit.
        if (removed && view)
            MyCartItem::playRemoval(view->viewport(), rect, picture);
    }(cubit, view, rect, picture, id);
}

void MyCartScreen::buy()
{
    // Checked before m_buying is set, so a user without a token can press again after signing in.
    if (Utiles::userToken.isEmpty()) {
        showLoginRequiredBottomSheet(this);
        return;
    }
    if (m_buying)
        return;
    // Blocks a second checkout while the first one waits for its answer; cleared once that answer
    // is in.
    m_buying = true;
    QPointer<MyCartScreen> self(this);
    QPointer<CartCubit> cubit(&m_cubit);
    [](QPointer<MyCartScreen> self, QPointer<CartCubit> cubit) -> QCoro::Task<void> {
        if (!cubit)
            co_return;
        const QString link = co_await cubit->checkOut();
        // The member below may be touched only if the screen survived the wait.
        if (!self)
            co_return;
        self->m_buying = false;
        if (link.isEmpty())
            co_return;
        if (WidgetNavigator* nav = WidgetNavigator::of(self))
            nav->pushNamed(Routes::payment, PaymentArgs { link });
    }(self, cubit);
}

// Qt brings a press here when the child under the pointer did not accept it, which is how a tap on
// an empty part of the page arrives.
void MyCartScreen::mousePressEvent(QMouseEvent* event)
{
    // A tap outside a field takes the keyboard away from it.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}
