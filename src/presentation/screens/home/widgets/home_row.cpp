/*
 * Gives the rows of the home page their common behaviour, while subclasses supply the items, the
 * shimmer and the empty view. init() builds the widgets once and subscribes to the holder; from
 * then on onState() picks between error, placeholder and content, and calls rebuildContent() only
 * when loaded data differs or nothing was built yet. Items therefore survive a reload that brings
 * the same data.
 */
#include "presentation/screens/home/widgets/home_row.h"

#include "presentation/app/ui_scale.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/screens/home/cubit/home_page_cubit.h"
#include "presentation/shared/horizontal_scroll_area.h"

#include <QHBoxLayout>
#include <QScrollArea>

namespace {
constexpr double kPlaceholderWidth = 160;
// Three boxes with two gaps of 8 make a placeholder 3 * 160 + 2 * 8 = 496 units wide.
constexpr double kPlaceholderHeight = 190;

} // namespace

HomeRow::HomeRow(double height, QWidget* parent) : QWidget(parent), m_cubit(HomePageCubit::get(parent))
{
    ui::setFixedHeight(this, height);
}

// Kept out of the constructor because it reaches the subclass's virtual methods, which a base
// constructor cannot call. The subclass must first set the fields those methods read. A second
// call would connect onState() twice.
void HomeRow::init()
{
    auto* shimmers = new QWidget;
    shimmers->setObjectName(QStringLiteral("rowPlaceholder"));
    auto* boxes = new QHBoxLayout(shimmers);
    boxes->setContentsMargins(0, 0, 0, 0);
    ui::setSpacing(boxes, 8);
    for (int i = 0; i < 3; ++i) {
        auto* box = new QWidget(shimmers);
        box->setObjectName(QStringLiteral("rowPlaceholderBox"));
        ui::setFixedSize(box, kPlaceholderWidth, kPlaceholderHeight);
        auto* inside = new QVBoxLayout(box);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->addWidget(makeShimmer(box));
        boxes->addWidget(box, 0, Qt::AlignTop);
    }
    boxes->addStretch(1);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("rowContent"));
    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new HorizontalScrollArea(m_content);
    m_scroll->setObjectName(QStringLiteral("rowScroll"));
    m_strip = new QWidget;
    m_strip->setObjectName(QStringLiteral("rowStrip"));
    m_strip->setAutoFillBackground(false);
    m_stripLayout = new QHBoxLayout(m_strip);
    ui::setMargins(m_stripLayout, 0, 0, 0, 0);
    ui::setSpacing(m_stripLayout, 8);
    // The strip has its layout before this call, as QScrollArea requires; the scroll area then
    // owns the strip.
    m_scroll->setWidget(m_strip);
    contentLayout->addWidget(m_scroll);

    m_loadingAndError = new LoadingAndError(m_content, shimmers, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_loadingAndError);

    connect(&m_cubit, &CubitBase::changed, this, &HomeRow::onState);
    // The holder may have finished loading before this row was created, so its present state is
    // applied without waiting for a change.
    onState();
}

QList<QWidget*> HomeRow::items() const
{
    QList<QWidget*> out;
    // isVisibleTo() asks whether the scroll area was hidden relative to the content, so the answer
    // is right even before the window is shown.
    if (!m_loadingAndError || m_loadingAndError->shown() != LoadingAndError::Shown::child
        || !m_scroll->isVisibleTo(m_content))
        return out;
    // The closing stretch has no widget and is passed over.
    for (int i = 0; i < m_stripLayout->count(); ++i)
        if (QWidget* w = m_stripLayout->itemAt(i)->widget())
            out << w;
    return out;
}

void HomeRow::onState()
{
    const auto& state = m_cubit.state();
    const bool error = state.is<ErrorState>();
    const bool loading = state.is<LoadingHome>();
    m_loadingAndError->setFlags(error, loading);
    // itemsChanged() comes first so that it also runs before the first build, since it is not
    // const and a subclass may record there what it compared. m_built forces that build even for
    // an empty list, which would otherwise never get its empty view.
    if (!error && !loading && (itemsChanged() || !m_built))
        rebuildContent();
}

void HomeRow::rebuildContent()
{
    m_built = true;
    // Takes out the closing stretch too, which is why it is added again below.
    while (QLayoutItem* item = m_stripLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    delete m_empty;
    m_empty = nullptr;
    const int count = itemCount();
    for (int i = 0; i < count; ++i)
        m_stripLayout->addWidget(makeItem(i, m_strip), 0, Qt::AlignTop);
    m_stripLayout->addStretch(1);
    m_scroll->setVisible(count > 0);
    if (count == 0) {
        m_empty = makeEmptyView(m_content);
        if (m_empty)
            m_content->layout()->addWidget(m_empty);
    }
}
