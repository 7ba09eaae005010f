#pragma once

#include "domain/models/courses/course.h"

#include <QWidget>

#include <functional>
#include <memory>

class DefaultButton;
class InstructorInfoCard;

// The course's title and price (only while the academy sells courses), its description, the panel
// of its rating and comment count (a tap moves to the comments tab), its instructor and, for an
// enrolled student, the buttons of the course's WhatsApp and Telegram groups.
class CourseTitleAndDetails : public QWidget
{
    Q_OBJECT
public:
    CourseTitleAndDetails(std::shared_ptr<const Course> course, std::function<void()> onShowComments,
                          QWidget* parent = nullptr);

    QWidget* ratingPanel() const { return m_ratingPanel; }
    InstructorInfoCard* instructorCard() const { return m_instructor; }
    DefaultButton* whatsappButton() const { return m_whatsapp; }
    DefaultButton* telegramButton() const { return m_telegram; }

    // Opens a group link with the system: an empty link does nothing, one that cannot be opened
    // (or is not a web address) is told with the failure snack.
    static void openGroupLink(const QString& link);

private:
    QWidget* m_ratingPanel = nullptr;
    InstructorInfoCard* m_instructor = nullptr;
    DefaultButton* m_whatsapp = nullptr;
    DefaultButton* m_telegram = nullptr;
};
