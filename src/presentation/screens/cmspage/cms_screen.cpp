#include "presentation/screens/cmspage/cms_screen.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/cmspage/cubit/cms_cubit.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcCms, "academy.cms")

namespace {
// Links in a page open in the system's browser or mail client; anything else (file, script or an
// application's own scheme) is not followed.
void openLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http") || scheme == QLatin1String("mailto"))
        QDesktopServices::openUrl(url);
    else
        qCDebug(lcCms) << "link not followed:" << url.scheme();
}
} // namespace

CmsScreen::CmsScreen(QString pageKey, QWidget* parent)
    : QWidget(parent), m_key(std::move(pageKey)), m_cubit(CmsCubit::get(this))
{
    setObjectName(QStringLiteral("cmsScreen"));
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

    m_browser = new QTextBrowser(page);
    m_browser->setObjectName(QStringLiteral("cmsContent"));
    m_browser->setFrameShape(QFrame::NoFrame);
    m_browser->setOpenLinks(false);
    m_browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_browser->viewport()->setAutoFillBackground(false);
    ui::setFont(m_browser, 16, 400);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &openLink);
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
    QTimer::singleShot(0, this, [this] { m_cubit.cmsPage(m_key); });
}

void CmsScreen::rebuild()
{
    const CmsStates& state = m_cubit.state();
    m_area->setFlags(state.is<CmsError>(), state.is<CmsLoading>());
    if (state.is<CmsError>() || state.is<CmsLoading>())
        return;
    const std::optional<CmsData>& data = m_cubit.cmsModel.data;
    m_bar->setTitle(data ? data->title.value_or(QString()) : QString());
    m_browser->setHtml(data ? data->content.value_or(QString()) : QString());
}
