#pragma once

#include <QWidget>

#include <functional>

class CustomText;

// A home section's title at the start and the "عرض المزيد" link with a small forward arrow at the
// end; the link and the arrow together open the full list.
class HomeSectionHeader : public QWidget
{
    Q_OBJECT
public:
    HomeSectionHeader(const QString& title, std::function<void()> onMore, QWidget* parent = nullptr);

    QString title() const;
    QWidget* moreLink() const { return m_more; }

private:
    CustomText* m_title = nullptr;
    QWidget* m_more = nullptr;
};
