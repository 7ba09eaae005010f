/*
 * Shows one server-written content page, chosen by a key. The constructor lays out the bar and
 * HTML view inside a loading/error area, listens to the cubit and queues the load. From then on
 * the cubit's state changes drive the screen through rebuild(), which reads the page from the
 * cubit instead of keeping a copy.
 */
#include "presentation/screens/cmspage/cms_screen.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/componants/server_html_view.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/cmspage/cubit/cms_cubit.h"

#include <QTimer>
#include <QVBoxLayout>

CmsScreen::CmsScreen(QString pageKey, QWidget* parent)
    : QWidget(parent), m_key(std::move(pageKey)), m_cubit(CmsCubit::get(this))
{
    setObjectName(QStringLiteral("cmsScreen"));
    // A child widget does not paint its palette's window colour unless this is on.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::white());
    setPalette(pal);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBarWidget(QString(), true, page);
    m_bar->titleText()->setFontSize(16);
    m_bar->titleText()->setFontWeight(600);
    m_bar->titleText()->setTextColor(AppColors::black());
    column->addWidget(m_bar);

    // The page's HTML comes from the server: it may link out, but loads nothing from this machine.
    m_browser = new ServerHtmlView(page);
    m_browser->setObjectName(QStringLiteral("cmsContent"));
    m_browser->setFrameShape(QFrame::NoFrame);
    m_browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With its own fill off, the viewport lets the white behind it show through.
    m_browser->viewport()->setAutoFillBackground(false);
    ui::setFont(m_browser, 16, 400);
    auto* padded = new QWidget(page);
    auto* pad = new QVBoxLayout(padded);
    ui::setMargins(pad, 16);
    pad->addWidget(m_browser);
    column->addWidget(padded, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_area = new LoadingAndError(page, nullptr, this);
    layout->addWidget(m_area);

    connect(&m_cubit, &CubitBase::changed, this, &CmsScreen::rebuild);
    // Until the load starts, the page shows the progress ring rather than the page held before.
    m_area->setFlags(false, true);
    // The load starts once control is back in the event loop. With this as context, the call is
    // dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] { m_cubit.cmsPage(m_key); });
}

void CmsScreen::rebuild()
{
    const CmsStates& state = m_cubit.state();
    m_area->setFlags(state.is<CmsError>(), state.is<CmsLoading>());
    // The title and body stay untouched in these two states; only the area's flags change.
    if (state.is<CmsError>() || state.is<CmsLoading>())
        return;
    const std::optional<CmsData>& data = m_cubit.cmsModel.data;
    m_bar->setTitle(data ? data->title.value_or(QString()) : QString());
    // Read back from the bar, so the title has to be set first. A page without data gives an empty
    // name, title and body.
    m_browser->setAccessibleName(m_bar->title());
    m_browser->setServerHtml(data ? data->content.value_or(QString()) : QString());
}
