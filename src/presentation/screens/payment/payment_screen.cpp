/*
 * Runs an online payment in an embedded web page and turns the return address into an outcome for
 * the cart. The constructor checks the link, creates the page, sets its callbacks and only then
 * loads it. Both navigation requests and address changes go through navigating, which recognises
 * the return address once and schedules finish. m_finished is shared by the callbacks and the
 * destructor, and it separates a payment that came back from a page closed by hand.
 */
#include "presentation/screens/payment/payment_screen.h"

#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/localization.h"
#include "core/utils/utiles.h"
#include "data/sources/api/dio_service.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/embedded_web.h"
#include "presentation/componants/over_lays.h"
#include "presentation/componants/web_page_frame.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/auth/icon_view.h"
#include "presentation/screens/cart/cubit/cart_cubit.h"
#include "presentation/shared/page_start.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcPayment, "academy.payment")

namespace {
QUrl apiBase()
{
    return QUrl(Utiles::dio().baseUrl());
}

// After a completed purchase: the bought course, if the user wants it now.
void offerCourse(WidgetNavigator* nav, const QString& courseId)
{
    if (!nav || courseId.isEmpty())
        return;
    // The dialog's callbacks run later, when the navigator may be gone; the guarded pointer then
    // reads as null.
    QPointer<WidgetNavigator> navigator(nav);
    OverLays::yesOrNoDialog(
        nav,
        [navigator, courseId] {
            if (!navigator)
                return;
            // The pop has to come before the push, or it would take away the course page just
            // opened.
            navigator->pop();
            navigator->pushNamed(Routes::courseDetails, CourseDetailsArgs { courseId });
        },
        QStringLiteral("فتح الدورة"),
        [navigator] {
            if (navigator)
                navigator->pop();
        },
        QStringLiteral("لاحقاً"), QStringLiteral("تم شراء الدورة بنجاح. هل تريد فتحها الآن؟"));
}
} // namespace

PaymentScreen::PaymentScreen(const QString& link, QWidget* parent) : QWidget(parent), m_link(link)
{
    m_bar = new AppBarWidget(Localization::tr(QStringLiteral("pay")), true, this);
    m_bar->setObjectName(QStringLiteral("paymentBar"));
    QVBoxLayout* column = startPage(this, QStringLiteral("paymentScreen"), AppColors::white(), m_bar);

    // Where the money goes: the host of the page, with a lock when the connection is secure.
    auto* origin = new QWidget(this);
    origin->setObjectName(QStringLiteral("paymentOrigin"));
    auto* row = new QHBoxLayout(origin);
    ui::setMargins(row, 16, 0, 16, 6);
    ui::setSpacing(row, 6);
    row->addStretch(1);
    const bool secure = m_link.scheme() == QLatin1String("https");
    row->addWidget(new IconView(secure ? QStringLiteral("lock") : QStringLiteral("lock_outline"),
                                AppColors::greyShade(700), 16, origin));
    m_host = CustomText::styled(m_link.host(), 14, 500, AppColors::greyShade(800), origin);
    m_host->setObjectName(QStringLiteral("paymentHost"));
    m_host->setAccessibleName(QStringLiteral("الدفع على ") + m_link.host());
    row->addWidget(m_host);
    row->addStretch(1);
    column->addWidget(origin);

    // Made after the host row was added, as it receives the same column.
    m_frame = std::make_unique<WebPageFrame>(this, column, QStringLiteral("payment"));

    // Checked before any web page exists, so a refused link leaves m_page null and nothing is
    // loaded.
    if (!payment::isAllowedLink(m_link)) {
        qCWarning(lcPayment) << "a payment link that is not https was refused";
        m_frame->showError(QStringLiteral("رابط الدفع غير آمن، لذلك لم يفتح. تواصل مع الأكاديمية."));
        return;
    }
    m_page = m_frame->createPage(QStringLiteral("صفحة الدفع"),
                                 QStringLiteral("لا يمكن عرض صفحة الدفع على هذا الجهاز."));
    if (!m_page)
        return;
    // Returning false refuses the navigation. The callbacks are set before load, so the first
    // address is checked as well.
    m_page->onNavigation = [this](const QUrl& url) { return navigating(url); };
    m_page->onUrlChanged = [this](const QUrl& url) {
        // A page that changed its address without asking (history, a script) ends the same way.
        navigating(url);
        m_host->setText(url.host());
        m_host->setAccessibleName(QStringLiteral("الدفع على ") + url.host());
    };
    m_page->onLoadFinished = [this](bool ok) {
        m_frame->loadEnded();
        // Once the return address was recognised, a failed load is no error for the user, since
        // the page is about to close. A retry loads the original link, not the last address
        // reached.
        if (!ok && !m_finished)
            m_frame->showError(
                QStringLiteral("تعذر تحميل صفحة الدفع. تحقق من اتصال الإنترنت وحاول مرة أخرى."),
                [this] { m_page->load(m_link); });
        Q_EMIT loaded(ok);
    };
    m_page->load(m_link);
}

// Returns true for an ordinary address and false for the return address or anything after it.
// Setting m_finished before the timer fires means a second report of the same address cannot
// schedule finish twice.
bool PaymentScreen::navigating(const QUrl& url)
{
    if (m_finished)
        return false;
    const std::optional<payment::Return> outcome = payment::returnOf(url, apiBase());
    if (!outcome)
        return true;
    // The return address is never loaded: the page closes once the current event is done.
    m_finished = true;
    // This runs inside a callback of the web page, and finish may close the screen that holds it,
    // so the work waits for the event loop. The outcome is copied because the optional is local.
    QPointer<PaymentScreen> self(this);
    const payment::Return result = *outcome;
    QTimer::singleShot(0, this, [self, result] {
        if (self)
            self->finish(result);
    });
    return false;
}

void PaymentScreen::finish(payment::Return outcome)
{
    qCInfo(lcPayment) << "the payment page ended:" << int(outcome.outcome);
    // The navigator and the cart are looked up through this widget before the pop; after it no
    // member is touched, as the screen may be on its way out.
    WidgetNavigator* nav = WidgetNavigator::of(this);
    CartCubit& cart = CartCubit::get(this);
    if (m_page)
        m_page->detach();
    // If another route is on top, popping would close that one instead.
    if (nav && nav->topRoute() == Routes::payment)
        nav->pop(); // this page goes
    // The cart gets every outcome, but the course is offered only after a paid one.
    cart.paymentEnded(outcome.outcome);
    if (outcome.outcome == payment::Outcome::paid)
        offerCourse(nav, outcome.courseId);
}

PaymentScreen::~PaymentScreen()
{
    // Also reached after finish, so detach can be called twice on the same page.
    if (m_page)
        m_page->detach();
    // Closed by hand: whatever happened on the page, the cart is loaded again.
    if (!m_finished && !QCoreApplication::closingDown() && AppHolders::exists<CartCubit>())
        AppHolders::get<CartCubit>().refreshCart();
}
