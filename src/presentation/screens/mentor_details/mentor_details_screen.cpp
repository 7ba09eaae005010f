/*
 * Shows one instructor through three views in a stack: loading, error and content. The views are
 * built once, then the cubit is given the id; from there each change it publishes leads to
 * rebuild, which picks the view from the cubit's state, its loading flag and the details it holds.
 * User actions go the other way, as the refresh button, the retry button and the keys all call
 * refreshAll. The tab controller is shared by the tab bar, which is built on it, and the stacked
 * tab view, which follows its index.
 */
#include "presentation/screens/mentor_details/mentor_details_screen.h"

#include "core/routes/navigator.h"
#include "core/themes/app_colors.h"
#include "core/utils/holders.h"
#include "core/utils/locator.h"
#include "core/utils/tab_controller.h"
#include "core/utils/utiles.h"
#include "domain/models/instructors/instructor_texts.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/icon_button.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/auth/custom_tab_bar.h"
#include "presentation/screens/auth/icon_view.h"
#include "presentation/screens/auth/text_link_button.h"
#include "presentation/screens/mentor_details/cubit/mentor_details_cubit.h"
#include "presentation/screens/mentor_details/widgets/mentor_courses_tab.h"
#include "presentation/screens/mentor_details/widgets/mentor_info_section.h"
#include "presentation/screens/mentor_details/widgets/mentor_reviews_tab.h"
#include "presentation/shared/bar_buttons.h"
#include "presentation/shared/page_start.h"
#include "presentation/shimmers/shimmer.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QShortcut>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// The page keeps a readable width on a wide window.
constexpr double kContentWidth = 960;

// The page while the details load, laid out like it: the head card with its circle, two bars and
// three figures, the tab bar, and three course cards.
class MentorDetailsShimmer : public Shimmer
{
public:
    explicit MentorDetailsShimmer(QWidget* parent = nullptr) : Shimmer(parent)
    {
        setObjectName(QStringLiteral("mentorDetailsShimmer"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    QSizeF designSize() const override { return { -1, 700 }; }
    std::vector<Box> boxes(double width, double) const override
    {
        std::vector<Box> out;
        const double centre = width / 2;
        // The same side and top insets, 4 and 2, that MentorInfoSection paints its card with, so
        // the card hardly moves when the details replace the placeholder.
        out.push_back({ QRectF(4, 2, width - 8, 300), 16, Box::Kind::card, 2 });
        out.push_back({ QRectF(centre - 50, 22, 100, 100), 0, Box::Kind::circle });
        out.push_back({ QRectF(centre - 90, 136, 180, 20), 6 });
        out.push_back({ QRectF(centre - 140, 166, 280, 14), 6 });
        // Three figures spaced 120 apart around the centre: at a width of 400 they start at 32,
        // 152 and 272, each 96 wide with a gap of 24.
        for (int i = -1; i <= 1; ++i)
            out.push_back({ QRectF(centre + i * 120 - 48, 200, 96, 80), 12 });
        out.push_back({ QRectF(0, 318, width, 44), 0 });
        // Each card is 120 tall in a step of 136, which leaves 16 between them: the tops are 378,
        // 514 and 650.
        for (int i = 0; i < 3; ++i)
            out.push_back({ QRectF(16, 378 + i * 136, width - 32, 120), 12, Box::Kind::card, 3 });
        return out;
    }
};

// Does nothing when the navigator has no current state.
void closePage()
{
    if (Navigator* nav = Utiles::navigatorKey().currentState())
        nav->pop();
}

// `child` in the middle of a row, no wider than the page's content width.
QWidget* centred(QWidget* child, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    ui::setMargins(layout, 0);
    // The child outweighs the side stretches 1000 to 1, so it fills a narrow row almost entirely.
    // Once it reaches its maximum, the rest is split between the sides: at scale 1 a row of 1200
    // gives the child 960 and each side 120.
    layout->addStretch(1);
    ui::setMaximumWidth(child, kContentWidth);
    child->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(child, 1000);
    layout->addStretch(1);
    return row;
}
} // namespace

MentorDetailsScreen::MentorDetailsScreen(const QString& instructorId, QWidget* parent) : QWidget(parent)
{
    // The tab controller and the cubit must exist before makeContent runs, which hands the first
    // to the tab bar and the second to both tabs.
    m_tabs = new TabController(2, 0, this);
    m_cubit = new MentorDetailsCubit(this);
    holders::provide(this, m_cubit);

    m_bar = new AppBarWidget(QStringLiteral("تفاصيل المحاضر"), true, this);
    m_refresh = bar_buttons::icon(QStringLiteral("refresh"), QStringLiteral("تحديث"),
                                  QStringLiteral("mentorDetailsRefresh"), AppColors::black(), m_bar);
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_cubit->refreshAll(); });
    m_bar->layout()->addWidget(m_refresh);
    QVBoxLayout* page
        = startPage(this, QStringLiteral("mentorDetailsScreen"), AppColors::lightGreybackgound(), m_bar);

    auto* body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    // The shimmer is made without a parent; the row's layout adopts it in centred, as it does the
    // content and error widgets. The stack's layout then takes the rows into the body.
    m_loadingView = centred(new MentorDetailsShimmer, body);
    m_errorView = makeErrorView();
    m_content = centred(makeContent(), body);
    m_stack->addWidget(m_loadingView);
    m_stack->addWidget(m_errorView);
    m_stack->addWidget(m_content);
    page->addWidget(body, 1);

    // What pulling the page down does on a phone: F5 (or Ctrl+R) loads everything again.
    for (const QKeySequence& keys : { QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R) }) {
        auto* shortcut = new QShortcut(keys, this);
        // The keys work only while the focus is on this page or on something inside it.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { m_cubit->refreshAll(); });
    }

    // Connected before the cubit starts, so that the loading state of the first request is not
    // missed. The views come before it too, because rebuild switches between them. The closing
    // call to rebuild sets the first view whatever was published.
    connect(m_cubit, &CubitBase::changed, this, &MentorDetailsScreen::rebuild);
    m_cubit->initMentorDetails(instructorId);
    rebuild();
}

MentorDetailsScreen::~MentorDetailsScreen()
{
    // The cubit is a child of this widget, and Qt deletes children only after this body has run,
    // so the pointer is still valid here.
    m_cubit->close();
}

// Built once with the page, so the retry button and the back link exist from construction on, even
// while another view is shown. Equal stretches above and below keep the block in the vertical
// middle.
QWidget* MentorDetailsScreen::makeErrorView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("mentorDetailsError"));
    auto* column = new QVBoxLayout(view);
    ui::setMargins(column, 32);
    ui::setSpacing(column, 12);
    column->addStretch(1);
    column->addWidget(new IconView(QStringLiteral("error_outline"), AppColors::red().lighter(140), 80, view),
                      0, Qt::AlignHCenter);
    auto* title = CustomText::centred(QStringLiteral("خطأ في تحميل بيانات المحاضر"), 19, 700,
                                      AppColors::greyShade(900), view);
    title->setObjectName(QStringLiteral("mentorDetailsErrorTitle"));
    column->addWidget(title);
    column->addWidget(
        CustomText::centred(QStringLiteral("حدث خطأ أثناء تحميل بيانات المحاضر، يرجى المحاولة مرة أخرى"), 14,
                            400, AppColors::greyShade(600), view));
    ui::addSpace(column, 8);
    m_retry = new DefaultButton(
        QStringLiteral("إعادة المحاولة"), [this] { m_cubit->refreshAll(); }, view);
    m_retry->setObjectName(QStringLiteral("mentorDetailsRetry"));
    m_retry->setIconName(QStringLiteral("refresh"));
    m_retry->setLabelColor(AppColors::white());
    auto* retryRow = new QHBoxLayout;
    retryRow->addWidget(m_retry);
    column->addLayout(retryRow);
    m_backLink = new TextLinkButton(QStringLiteral("العودة للخلف"), view);
    m_backLink->setObjectName(QStringLiteral("mentorDetailsBack"));
    connect(m_backLink, &QAbstractButton::clicked, this, [] { closePage(); });
    column->addWidget(m_backLink, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return centred(view, this);
}

QWidget* MentorDetailsScreen::makeContent()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("mentorDetailsContent"));
    auto* column = new QVBoxLayout(content);
    ui::setMargins(column, 12, 12, 12, 0);
    ui::setSpacing(column, 8);
    // An empty place above the tab bar. The details are not known yet, so rebuild puts the info
    // section here later and can replace it without touching the tabs below.
    m_infoSlot = new QVBoxLayout;
    m_infoSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_infoSlot);

    // The zeros stand only until rebuild writes the labels made from the loaded details.
    m_tabBar = new CustomTabBar(m_tabs, { QStringLiteral("الدورات (0)"), QStringLiteral("التقييمات (0)") },
                                24, 15, QMargins(8, 0, 8, 0), content);
    m_tabBar->setObjectName(QStringLiteral("mentorTabs"));
    m_tabBar->setColors({ .background = AppColors::white(),
                          .selected = QColor(),
                          .unselected = AppColors::greyShade(600),
                          .indicator = QColor() });
    m_tabBar->setIndicatorHeight(3);
    column->addWidget(m_tabBar);

    m_tabView = new QStackedWidget(content);
    m_tabView->setObjectName(QStringLiteral("mentorTabView"));
    m_coursesTab = new MentorCoursesTab(*m_cubit, m_tabView);
    m_reviewsTab = new MentorReviewsTab(*m_cubit, m_tabView);
    // The order must match the tab labels, courses at 0 and reviews at 1, because the controller's
    // index is passed straight to the stacked widget. Only the current page is shown, so the
    // reviews tab gets its first show event when it is picked.
    m_tabView->addWidget(m_coursesTab);
    m_tabView->addWidget(m_reviewsTab);
    column->addWidget(m_tabView, 1);
    connect(m_tabs, &TabController::indexChanged, m_tabView, &QStackedWidget::setCurrentIndex);
    return content;
}

void MentorDetailsScreen::rebuild()
{
    // Tested before the details, since a failed refresh keeps the old ones: the error view is
    // shown even though `instructor` still has a value.
    if (m_cubit->state().is<MentorDetailsErrorState>()) {
        m_shown = Shown::error;
        m_stack->setCurrentWidget(m_errorView);
        return;
    }
    // A refresh also passes here, so the loading view covers details already shown until the
    // answer comes.
    if (m_cubit->detailsLoading || !m_cubit->instructor) {
        m_shown = Shown::loading;
        m_stack->setCurrentWidget(m_loadingView);
        return;
    }
    const Instructor& instructor = *m_cubit->instructor;
    // The section takes its texts in its constructor, so newly loaded details need a new one. On
    // the first pass m_info is null, and deleting it does nothing.
    if (m_cubit->state().is<MentorDetailsLoadedState>() || !m_info) {
        delete m_info;
        m_info = new MentorInfoSection(instructor, m_content);
        // Adding it to the slot moves the section from the outer row, its parent so far, into the
        // inner content widget that owns the layout.
        m_infoSlot->addWidget(m_info);
        ui::reapply(m_info);
    }
    // The label shows the text; the tab's own text is what screen readers read.
    const QString labels[]
        = { instructor_texts::coursesTabLabel(instructor), instructor_texts::reviewsTabLabel(instructor) };
    for (int i = 0; i < 2; ++i) {
        m_tabBar->tabLabel(i)->setText(labels[i]);
        if (auto* tab = qobject_cast<QAbstractButton*>(m_tabBar->tab(i)))
            tab->setText(labels[i]);
    }
    m_shown = Shown::content;
    m_stack->setCurrentWidget(m_content);
}
