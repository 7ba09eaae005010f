#include "presentation/shared/course_texts.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// One decimal, rounding the exact binary value half away from zero, as the cards always showed it:
// printf alone would round 4.25 to even (4.2).
QString oneDecimal(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // The exact decimal expansion of the double; 60 places cover every digit that matters here.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.60f", std::fabs(value));
    std::string digits(buffer);
    const auto point = digits.find('.');
    std::string whole = digits.substr(0, point);
    int tenth = digits[point + 1] - '0';
    if (digits[point + 2] >= '5') {
        if (++tenth == 10) {
            tenth = 0;
            int i = int(whole.size()) - 1;
            for (; i >= 0 && whole[i] == '9'; --i)
                whole[i] = '0';
            if (i < 0)
                whole.insert(whole.begin(), '1');
            else
                ++whole[i];
        }
    }
    QString text = QString::fromStdString(whole) + u'.' + QChar(u'0' + tenth);
    if (value < 0 && text != QLatin1String("0.0"))
        text.prepend(u'-');
    return text;
}

} // namespace

QString priceText(const std::optional<Number>& price)
{
    return (price ? price->toText() : QString()) + QStringLiteral(" ريال");
}

QString priceText(const Course& course)
{
    return priceText(course.price);
}

QString ratingText(const std::optional<Number>& rateAvg)
{
    if (!rateAvg)
        return QStringLiteral("0.0");
    if (rateAvg->isInteger())
        return QString::number(rateAvg->toInt()) + QStringLiteral(".0");
    return oneDecimal(rateAvg->toDouble());
}

QString ratingText(const Course& course)
{
    return ratingText(course.rateAvg);
}

QString lessonsText(std::optional<std::int64_t> count, bool absentAsZero)
{
    QString number;
    if (count)
        number = QString::number(*count);
    else if (absentAsZero)
        number = QStringLiteral("0");
    return number + QStringLiteral(" دروس");
}
