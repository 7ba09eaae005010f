#pragma once

#include <QMargins>
#include <QString>

#include <functional>

class AuthAppBar;
class CustomText;
class DefaultButton;
class QVBoxLayout;
class QWidget;

// The frame of the single-column account pages (the one-time code, the forgotten and the new
// password): a back bar over a scrolling column that opens with a bold title, holds the page's own
// fields and ends with the page's filled button.
class AccountPageFrame
{
public:
    // Lays `page` out as the bar over the column; `margins` are the column's, in design units.
    AccountPageFrame(QWidget* page, const QString& objectName, const QMargins& margins);

    AuthAppBar* appBar() const { return m_appBar; }
    QWidget* content() const { return m_content; }
    QVBoxLayout* column() const { return m_column; }

    // The title and a small space under it; size and weight are in design units.
    CustomText* addTitle(const QString& text, double size, int weight);
    // The grey, wrapped explanation that follows the title, and a small space under it.
    CustomText* addExplanation(const QString& text);
    // Closes the column with the button (white label) and puts the column, scrolling, under the
    // bar. Call once, after the page's own widgets.
    DefaultButton* finish(const QString& label, const QString& objectName, std::function<void()> onPressed);

private:
    QWidget* m_page;
    QVBoxLayout* m_layout;
    AuthAppBar* m_appBar;
    QWidget* m_content;
    QVBoxLayout* m_column;
};
