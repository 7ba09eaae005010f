/*
 * Builds the introduction page and keeps its marks and its button in step with the page view. The
 * page view is the source of truth: its currentChanged signal reaches pageChanged, which stores
 * the index and the last-page flag and passes them on to the marks and the button label. The next
 * button reads those two members on each click and either moves the view or calls submit, which
 * the skip link calls directly.
 */
#include "presentation/screens/onboarding/on_boarding_screen.h"

#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "data/sources/local/cache_helper.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/default_button.h"
#include "presentation/screens/auth/text_link_button.h"
#include "presentation/screens/onboarding/on_boarding_page_view.h"
#include "presentation/screens/onboarding/on_boarding_widget.h"

#include <QBoxLayout>
#include <QLoggingCategory>
#include <QPainter>

Q_LOGGING_CATEGORY(lcOnBoarding, "academy.onboarding")

// One mark per page: a bar 6 high, 28 wide in the primary colour for the current page and 12 wide
// in dark grey for the others.
class PageMarks : public QWidget
{
public:
    // The count is fixed here, so the marks have to be made after the pages were added.
    PageMarks(int count, QWidget* parent) : QWidget(parent), m_count(count)
    {
        setObjectName(QStringLiteral("pageMarks"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ui::setFixedHeight(this, 6);
    }
    void setCurrent(int index)
    {
        m_current = index;
        update();
    }
    int current() const { return m_current; }

protected:
    // Measures the whole row first, then draws it centred. With three pages, the first one current
    // and a scale of 1, the total is 28 + 5 + 12 + 5 + 12 = 62; in a width of 200 the
    // left-to-right bars start at 69, 102 and 119.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const double gap = ui::dpf(5);
        double total = 0;
        for (int i = 0; i < m_count; ++i)
            total += ui::dpf(i == m_current ? 28 : 12) + (i ? gap : 0);
        // Marks follow the reading direction: the first page's mark is at the start.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // x is the left edge of the next bar from left to right, but its right edge from right to
        // left. In the example above it starts at 131, and the first bar covers 103 to 131.
        double x = rtl ? (width() + total) / 2 : (width() - total) / 2;
        for (int i = 0; i < m_count; ++i) {
            const double w = ui::dpf(i == m_current ? 28 : 12);
            const QRectF r(rtl ? x - w : x, 0, w, height());
            p.setBrush(i == m_current ? AppColors::primiry() : AppColors::darkGrey());
            p.drawRoundedRect(r, ui::dpf(8), ui::dpf(8));
            x += rtl ? -(w + gap) : (w + gap);
        }
    }

private:
    int m_count;
    int m_current = 0;
};

namespace {
QCoro::Task<void> storeSeenFlag()
{
    // The coroutine is a free function that holds nothing of the screen, so the write can end
    // after the page has been replaced.
    const bool saved = co_await CacheHelper::saveData(QStringLiteral("onBoarding"), true);
    if (saved)
        qCDebug(lcOnBoarding) << "true";
}
} // namespace

OnBoardingScreen::OnBoardingScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("onBoardingScreen"));
    // Without this a plain child widget would not paint the white Window colour set below.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::white());
    setPalette(pal);

    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 0);
    ui::setSpacing(column, 0);
    ui::addSpace(column, 60);

    auto* skipRow = new QHBoxLayout;
    ui::setMargins(skipRow, 20, 0, 20, 0);
    auto* skip = new TextLinkButton(QStringLiteral("تخطي"), this);
    skip->setObjectName(QStringLiteral("skipButton"));
    skip->setTextColor(AppColors::greyText());
    skip->setTextFont(16, 500);
    connect(skip, &QAbstractButton::clicked, this, [this] { submit(); });
    skipRow->addWidget(skip);
    skipRow->addStretch(1);
    column->addLayout(skipRow);
    ui::addSpace(column, 100);

    m_pageView = new OnBoardingPageView(0.5, this);
    for (const auto& page : OnBoardingModel::boarding())
        m_pageView->addPage(new OnBoardingWidget(page, m_pageView));
    // pageChanged uses m_marks and m_button, which are made further down, so no page change may be
    // triggered before the constructor has set both.
    connect(m_pageView, &OnBoardingPageView::currentChanged, this, &OnBoardingScreen::pageChanged);
    column->addWidget(m_pageView);
    ui::addSpace(column, 20);

    m_marks = new PageMarks(m_pageView->count(), this);
    column->addWidget(m_marks);
    ui::addSpace(column, 27);

    auto* buttonRow = new QHBoxLayout;
    ui::setMargins(buttonRow, 30, 0, 30, 0);
    m_button = new DefaultButton(
        QStringLiteral("التالي"),
        [this] {
            if (m_isLast)
                submit();
            else
                m_pageView->animateToPage(m_index + 1, 750);
        },
        this);
    m_button->setObjectName(QStringLiteral("nextButton"));
    m_button->setLabelColor(AppColors::white());
    buttonRow->addWidget(m_button);
    column->addLayout(buttonRow);
    ui::addSpace(column, 65);
    column->addStretch(1);
}

void OnBoardingScreen::pageChanged(int index)
{
    m_index = index;
    // With three pages only index 2 sets the flag, and going back to index 1 clears it and
    // restores the label.
    m_isLast = index == m_pageView->count() - 1;
    m_marks->setCurrent(index);
    m_button->setText(m_isLast ? QStringLiteral("ابدأ الأن") : QStringLiteral("التالي"));
}

void OnBoardingScreen::submit()
{
    // Without a navigator no page opens, but the flag is still stored.
    if (auto* nav = WidgetNavigator::of(this))
        nav->pushReplacementNamed(Routes::authScreen);
    // Stored without waiting; nothing reads it back yet.
    storeSeenFlag();
}
