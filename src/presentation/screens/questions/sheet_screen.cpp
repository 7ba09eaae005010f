/*
 * Lays out a scored submission as a scrolling column: title, score, a divider and one row per
 * question. It is built once, in the constructor, from a copy of the sheet's data, and does not
 * follow later changes. The three verdict functions share one rule for a row's colour, icon and
 * words: a missing verdict is a case of its own and is not treated as wrong.
 */
#include "presentation/screens/questions/sheet_screen.h"

#include "core/themes/app_colors.h"
#include "domain/models/exam/exam_model.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/divider_line.h"
#include "presentation/componants/page_scroll.h"
#include "presentation/componants/rounded_box.h"
#include "presentation/screens/auth/icon_view.h"
#include "presentation/screens/questions/widgets/assignments_app_bar.h"
#include "presentation/shared/page_start.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr double kContentWidth = 760;

// Tests for a value before reading it: no value gives grey, true the primary colour, false red.
QColor verdictColor(const std::optional<bool>& isCorrect)
{
    if (!isCorrect)
        return AppColors::greyText();
    return *isCorrect ? AppColors::primiry() : AppColors::red();
}

// A different shape for each case, so the verdict does not rest on colour alone.
QString verdictIcon(const std::optional<bool>& isCorrect)
{
    if (!isCorrect)
        return QStringLiteral("info");
    return *isCorrect ? QStringLiteral("check_circle") : QStringLiteral("close");
}
} // namespace

QString SheetScreen::verdict(const std::optional<bool>& isCorrect)
{
    if (!isCorrect)
        return QStringLiteral("غير معروفة");
    return *isCorrect ? QStringLiteral("إجابة صحيحة") : QStringLiteral("إجابة خاطئة");
}

SheetScreen::SheetScreen(const SheetModel& sheet, QWidget* parent) : QWidget(parent)
{
    m_bar = new AssignmentsAppBar(QStringLiteral("تفاصيل النتيجة"), this);
    QVBoxLayout* page = startPage(this, QStringLiteral("sheetScreen"), AppColors::white(), m_bar);
    QScrollArea* scroll = page_scroll::area(this);
    // Filled in by centredColumn below; the margins and widgets can be added only after that call.
    QVBoxLayout* column = nullptr;
    QWidget* body = page_scroll::centredColumn(kContentWidth, column);
    ui::setMargins(column, 16, 16, 16, 24);
    ui::setSpacing(column, 12);

    // A sheet without data is replaced by a default one, so the code below checks single fields
    // and not the sheet.
    const SheetData data = sheet.data.value_or(SheetData {});
    auto* title = CustomText::styled(data.examTitle.value_or(QString()), 20, 700, AppColors::black(), body);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    // Hidden when empty, so the layout leaves no blank line above the score.
    title->setVisible(!title->text().isEmpty());
    column->addWidget(title);
    const QString score = scoreText(data.correctAnswers, data.total);
    auto* figure = CustomText::styled(score, 20, 700, AppColors::primiry(), body);
    figure->setObjectName(QStringLiteral("sheetScore"));
    figure->setAlignment(Qt::AlignCenter);
    figure->setAccessibleName(QStringLiteral("نتيجة الامتحان ") + score);
    column->addWidget(figure);
    column->addWidget(new DividerLine(body));

    // Named so that the reference below can bind to it without copying the questions.
    const std::vector<QuestionsSheet> none;
    const std::vector<QuestionsSheet>& questions = data.questions ? *data.questions : none;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const QuestionsSheet& q = questions[i];
        auto* row = new RoundedBox(AppColors::white(), 12, body, AppColors::lightGrey());
        row->setObjectName(QStringLiteral("sheetRow"));
        auto* line = new QHBoxLayout(row);
        ui::setMargins(line, 14, 12, 14, 12);
        ui::setSpacing(line, 12);
        // Numbered by position from 1, so the first row starts with "1 - "; a question without
        // wording still shows its number.
        auto* text = CustomText::styled(QString::number(i + 1) + QStringLiteral(" - ")
                                            + q.question.value_or(QString()),
                                        16, 700, AppColors::black(), row);
        text->setObjectName(QStringLiteral("sheetQuestion"));
        text->setWordWrap(true);
        // The stretch gives the wording the width left over by the icon and the verdict, and it
        // wraps within that.
        line->addWidget(text, 1);
        const QColor color = verdictColor(q.isCorrect);
        line->addWidget(new IconView(verdictIcon(q.isCorrect), color, 22, row), 0, Qt::AlignVCenter);
        auto* mark = CustomText::styled(verdict(q.isCorrect), 14, 700, color, row);
        mark->setObjectName(QStringLiteral("sheetVerdict"));
        line->addWidget(mark, 0, Qt::AlignVCenter);
        column->addWidget(row);
    }
    // Takes up the spare height, so a few rows stay together at the top.
    column->addStretch(1);
    scroll->setWidget(body);
    page->addWidget(scroll, 1);
}
