/*
 * Shows a lesson document as a tappable row and opens it on a press. The constructor turns the
 * block's content into an address once, and each press judges that stored address afresh: refused,
 * shown in the app's own PDF reader, or handed to the system.
 */
#include "presentation/screens/lesson/widgets/pdf_file_widget.h"

#include "configration.h"
#include "core/routes/navigator.h"
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "domain/models/lesson/lesson_media.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/rounded_box.h"
#include "presentation/shared/tap_handler.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDocumentBlock, "academy.documents")

namespace {
constexpr double kRadius = 10;
constexpr double kIcon = 28;
} // namespace

PdfFileWidget::PdfFileWidget(const LessonContent& block, QWidget* parent)
    : QWidget(parent), m_url(QUrl(AppConfiguration::mediaUrl(block.content.value_or(QString()))))
{
    setObjectName(QStringLiteral("pdfFileWidget"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* row = new RoundedBox(AppColors::white(), kRadius, this, AppColors::darkGrey());
    row->setObjectName(QStringLiteral("pdfFileRow"));
    outer->addWidget(row);
    auto* line = new QHBoxLayout(row);
    ui::setMargins(line, 16, 14, 16, 14);
    ui::setSpacing(line, 12);
    auto* icon = RoundedBox::iconTile(QStringLiteral("insert_drive_file"), AppColors::white(),
                                      AppColors::primiry(), kIcon, kIcon, 0, row);
    line->addWidget(icon);
    m_title
        = CustomText::styled(lesson_media::documentTitle(block.content), 16, 600, AppColors::primiry(), row);
    m_title->setObjectName(QStringLiteral("pdfFileTitle"));
    m_title->setMaxLines(2);
    // The stretch of 1 gives the title the width the icon leaves free.
    line->addWidget(m_title, 1);
    // The fallback name goes to the tap handler only: with an empty title, title() and the
    // reader's argument stay empty.
    TapHandler::attach(row, [this] { open(); },
                       { .name = m_title->text().isEmpty() ? QStringLiteral("مستند") : m_title->text(),
                         .description = QStringLiteral("فتح المستند"),
                         .ringRadius = kRadius });
}

QString PdfFileWidget::title() const
{
    return m_title->text();
}

void PdfFileWidget::open()
{
    // This check must stay first, so that a refused address reaches neither the reader nor the
    // system. Only the scheme is logged, not the whole address.
    if (!lesson_media::isOpenable(m_url)) {
        qCWarning(lcDocumentBlock) << "refused to open a document that is not at an http(s) address:"
                                   << m_url.scheme();
        return;
    }
    if (lesson_media::isPdf(m_url)) {
        if (Navigator* nav = Utiles::navigatorKey().currentState())
            nav->pushNamed(Routes::pdfReader, PdfReaderArgs { m_url.toString(), title() });
        // Returns even when there is no navigator, so a PDF never falls through to the system's
        // application.
        return;
    }
    // A failure here is only logged; the row itself does not change.
    if (!QDesktopServices::openUrl(m_url))
        qCWarning(lcDocumentBlock) << "the system could not open the document";
}
